#pragma once

/// Registers the money subsystem's components (payment points and money stacks) with their authored fields,
/// and the registrations they rest on; safe to call more than once.
void RegisterMoneyTypes();
