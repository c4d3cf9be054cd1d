#pragma once

#include "platform/core/handle.h"
#include "platform/scene/component.h"

class ActorBase;
class ActorRequesterBase;
class ShopBase;

/// A place (a table, say) that asks the requester above it for customers and runs their visit.
class ActorLifeCycleBase : public platform::Component {
public:
    /// The nearest shop among the own object and its ancestors, found when enabled.
    platform::Ref<ShopBase> ownerShop;
    /// The nearest requester among the own object and its ancestors, found when enabled.
    platform::Ref<ActorRequesterBase> requester;

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }
    void OnDestroy() override { Unregister(); }
    /// Finds the shop and the requester and joins the requester's list once.
    virtual void Register();
    /// Leaves the requester's list.
    virtual void Unregister();
    /// Whether the place wants a customer now; never in the base.
    virtual bool IsRequesting() { return false; }
    /// Takes over a customer just spawned for it; nothing in the base.
    virtual void Begin(ActorBase* customer) { static_cast<void>(customer); }
};

/// The life cycle placed in scenes when nothing more is needed.
class ActorLifeCycle : public ActorLifeCycleBase {};
