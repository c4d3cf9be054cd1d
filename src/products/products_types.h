#pragma once

/// Registers the product definitions, containers, sequencers, labels, cleaners and allocators (and the
/// frame, actor, widget and presentation types they refer to) with their authored fields; safe to call more
/// than once.
void RegisterProductsTypes();
