#include "frame/lazy.h"

#include "platform/scene/component.h"
#include "platform/scene/process.h"

Lazy& Lazy::Of(platform::Process& process) {
    return process.Statics<Lazy>();
}

Lazy& Lazy::Of(const platform::Component& from) {
    if (platform::Process* process = from.GetProcess())
        return Of(*process);
    // Cleared on every call: outside a process nothing may be remembered.
    thread_local Lazy detached;
    detached = Lazy{};
    return detached;
}
