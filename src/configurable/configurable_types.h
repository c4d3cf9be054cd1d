#pragma once

/// Registers FieldsConfig and its FieldItemConfig records, so scenes can author the designer overrides;
/// safe to call more than once.
void RegisterConfigurableTypes();
