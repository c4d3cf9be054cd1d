#include "construction/indexed_constructor.h"

#include <fmt/format.h>

#include "construction/i_indexed_machine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/process.h"

void IndexedConstructor::Build(bool animate) {
    if (mIsBuilt)
        return;
    Constructor::Build(animate);
    // The machine is looked for once the building and its activators are in place; inactive parts count,
    // because the index must be there before the machine first starts, whenever that is.
    if (IIndexedMachine* machine = GetGameObject().GetComponentInChildren<IIndexedMachine>(true)) {
        machine->SetIndex(machineIndex);
        return;
    }
    GetLog().Warning(fmt::format("[TARN] Indexed site '{}' built no output machine to give index {}",
                                 GetGameObject().Name(), machineIndex));
}
