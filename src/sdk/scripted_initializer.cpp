/*
 * Turns the authored delay into a finish; a negative one leaves the module Pending, so its
 * dependents keep waiting.
 */
#include "sdk/scripted_initializer.h"

void ScriptedInitializer::InitStep() {
    if (finishDelay < 0.0f)
        return;
    if (finishDelay == 0.0f) {
        FinalizeInit();
        return;
    }
    StartRoutine(FinishLaterCR(finishDelay));
}

platform::Routine ScriptedInitializer::FinishLaterCR(float seconds) {
    co_await platform::wait::RealSeconds{seconds};
    FinalizeInit();
}
