#pragma once

#include <string_view>

#include "platform/scene/reflection/type_info.h"
#include "platform/core/handle.h"

/// The designer-override mark. A class carries it when its registration calls `.Configurable()`; only
/// marked classes take designer overrides and upgrade method calls by name. The mark counts on the
/// component's own class alone: a marked class reaches its inherited public fields, but a subclass of a
/// marked class that is not marked itself takes nothing.
struct TarnConfigurableAttribute {
    /// The mark's name, as designers and logs spell it.
    static constexpr std::string_view kName = "TarnConfigurableAttribute";
    static constexpr std::string_view kQualifiedName = "Tarn.ConfigurableFields.TarnConfigurableAttribute";

    /// Whether `type` itself carries the mark.
    static bool IsDefined(const platform::TypeInfo& type) { return type.configurable; }
    /// Whether the object's own class carries the mark.
    static bool IsDefined(const platform::Object& object) { return IsDefined(object.GetType()); }
    /// Whether class T itself carries the mark (false until T is registered).
    template <class T>
    static bool IsDefined() {
        return IsDefined(platform::TypeOf<T>());
    }
};
