#include "frame/lazy.h"

#include "platform/scene/process.h"

Lazy& Lazy::Get() {
    if (platform::Process* process = platform::Process::Current())
        return process->Statics<Lazy>();
    // Cleared on every call: outside a process nothing may be remembered.
    thread_local Lazy detached;
    detached = Lazy{};
    return detached;
}
