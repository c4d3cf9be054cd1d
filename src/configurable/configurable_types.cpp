#include "configurable/configurable_types.h"

#include "configurable/field_item_config.h"
#include "configurable/fields_config.h"
#include "platform/scene/reflection/type_info.h"

using namespace platform;

void RegisterConfigurableTypes() {
    Register<FieldItemConfig>("FieldItemConfig", "Tarn.ConfigurableFields.FieldItemConfig")
        .Field("active", &FieldItemConfig::active)
        .Field("type", &FieldItemConfig::type)
        .Field("sceneObjectName", &FieldItemConfig::sceneObjectName)
        .Field("field", &FieldItemConfig::field)
        .Field("stringValue", &FieldItemConfig::stringValue)
        .Field("floatValue", &FieldItemConfig::floatValue)
        .Field("intValue", &FieldItemConfig::intValue)
        .Field("boolValue", &FieldItemConfig::boolValue);
    Register<FieldsConfig>("FieldsConfig", "Tarn.ConfigurableFields.FieldsConfig")
        .Field("gameSpeed", &FieldsConfig::gameSpeed)
        .Field("fields", &FieldsConfig::fields);
}
