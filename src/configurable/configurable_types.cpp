/*
 * Describes the override types to the reflection system under the field names that scene files
 * use, and attaches a check that warns when a FieldsConfig would freeze the game. The check only
 * appends a finding; it changes nothing on the component.
 */
#include "configurable/configurable_types.h"

#include <cmath>
#include <string>
#include <vector>

#include "configurable/field_item_config.h"
#include "configurable/fields_config.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection/type_info.h"

using namespace platform;

namespace {

// The config sets the time scale every frame: at 0 (or refused, below 0 or not a number) the game never
// moves on, whatever else would have set it.
void CheckGameSpeedMoves(const Component& component, const RuleScope&, std::vector<RuleFinding>& findings) {
    // The cast holds because this check is registered on FieldsConfig alone.
    const float speed = static_cast<const FieldsConfig&>(component).gameSpeed;
    // NaN already fails the comparison; isfinite is needed for positive infinity, which is above 0
    // but refused as a time scale.
    if (std::isfinite(speed) && speed > 0.0f)
        return;
    findings.push_back({"fields/gameSpeed", "FieldsConfig on '" + component.GetGameObject().Name() +
                                                "' sets the time scale every frame, and its gameSpeed " +
                                                std::to_string(speed) +
                                                " is not above 0: the game stands still"});
}

}  // namespace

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
    // There is no Configurable() call here, so Execute skips FieldsConfig components and no
    // override can change gameSpeed or the list.
    Register<FieldsConfig>("FieldsConfig", "Tarn.ConfigurableFields.FieldsConfig")
        .Field("gameSpeed", &FieldsConfig::gameSpeed)
        .Field("fields", &FieldsConfig::fields)
        .RequiresCheck("a game speed above 0", CheckGameSpeedMoves, RuleSeverity::Warning);
}
