/*
 * Switches the sign off, if one is set, after the base actor's own enabling.
 */
#include "employees/employee.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

void Employee::OnFirstEnable() {
    Actor::OnFirstEnable();
    if (platform::Transform* sign = hireMeSign.Get())
        sign->GetGameObject().SetActive(false);
}
