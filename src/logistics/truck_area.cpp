#include "logistics/truck_area.h"

#include "money/money_stacker_generic.h"
#include "platform/scene/tweens/tweens.h"
#include "products/product_container_base.h"

using namespace platform;

void TruckArea::OnFirstEnable() {
    mContainer = GetComponentInChildren<ProductContainerBase>(true);
    if (!mContainer)
        GetLog().Error("[TARN] TruckArea '" + GetGameObject().Name() + "' has no container to load from");
    StartRoutine(CheckCR());
}

Routine TruckArea::CheckCR() {
    while (true) {
        ProductContainerBase* load = mContainer.Get();
        if (load && mTruckAvailable && load->ProductCount() >= truckCapacity)
            co_await SaleCR();
        co_await wait::Seconds{kCheckInterval};
    }
}

Routine TruckArea::SaleCR() {
    mTruckAvailable = false;
    DriveTruckTo(truckEndTransform);

    // The count is read anew on each tick: products dropped meanwhile are paid for too.
    for (int i = 0;; ++i) {
        ProductContainerBase* load = mContainer.Get();
        if (!load || i >= 2 * load->ProductCount())
            break;
        if (MoneyStackerGeneric* stack = moneyStacker.Get())
            stack->AddMoney(kTickMoney);
        co_await wait::Seconds{kTickSeconds};
    }
    co_await wait::Seconds{kLoadedWaitSeconds};

    DriveTruckTo(truckStartTransform);
    if (ProductContainerBase* load = mContainer.Get()) {
        load->DestroyAllProducts();
        // A permanent loading area would bring the sold products back at the next start and sell them again.
        load->Save();
    }
    co_await wait::Seconds{kDriveSeconds};
    mTruckAvailable = true;
}

void TruckArea::DriveTruckTo(const Ref<Transform>& target) {
    GameObject* model = truck.Get();
    const Transform* to = target.Get();
    if (model && to)
        TweenMove(model->GetTransform(), to->Position(), kDriveSeconds);
}
