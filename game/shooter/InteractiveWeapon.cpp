/*
 * Takes a weapon between lying in the world and being held, and counts its rounds. InitPreset
 * comes before Init, because Init records the current magazine and reserve as the full amounts
 * that reloads and resets go back to. Pick-up by contact has two steps: the trigger callback sets
 * a flag and the next Update acts on it. PickUp and Drop are counterparts, one switching physics
 * and colliders off for the hand, the other bringing them back.
 */
#include "game/shooter/InteractiveWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/core/ReactiveExtensions.h"
#include "game/shooter/BasicBehaviour.h"
#include "game/shooter/ShootBehaviour.h"
#include "game/sound/SoundManager.h"

namespace {

constexpr float kSoundVolume = 0.1f;
constexpr float kReloadNoticeDelay = 0.8f;  // game time, independent of the weapon's reload time
constexpr float kDropSoundRange = 5.0f;

engine::GameObject* FindWithTag(const engine::Scene& scene, std::string_view tag) {
    for (const auto& go : scene.objects())
        if (go && !go->IsDestroyed() && go->CompareTag(tag)) return go.get();
    return nullptr;
}

}  // namespace

void InteractiveWeapon::InitPreset(std::shared_ptr<const WeaponPresetSO> weaponPreset, const WeaponStats& stats) {
    preset = std::move(weaponPreset);
    bulletDamage = stats.damage;
    fireRate = stats.fireRate;
    bulletCount = static_cast<float>(stats.bulletCountPerShot);
    // Sets the loaded rounds alone; the reserve in totalBullets keeps its value.
    mag = stats.magazineCapacity;
    reloadTime = stats.reloadTime;
    critDamage = stats.criticalMultiplier;
    transform().SetLocalEulerAngles(relativeRotation);
}

void InteractiveWeapon::Init(std::shared_ptr<ReactiveEvent<>> onReload,
                             std::shared_ptr<ReactiveEvent<int>> onAmmoChanged, engine::GameObject* playerObject) {
    _onReload = std::move(onReload);
    _onAmmoChanged = std::move(onAmmoChanged);
    _armedByLevel = true;

    // The player's own shots and aim rays pass through it.
    gameObject().SetLayer(engine::Layers::IgnoreRaycast);
    for (engine::Transform* child : transform().children()) child->gameObject().SetLayer(engine::Layers::IgnoreRaycast);

    player = playerObject;
    playerInventory = playerObject ? playerObject->GetComponent<ShootBehaviour>() : nullptr;
    gameController = FindWithTag(gameObject().scene(), "GameController");

    engine::Vector3 center{};
    if (engine::Transform* first = transform().GetChild(0)) {
        engine::GameObject& model = first->gameObject();
        auto& box = model.AddComponent<engine::BoxCollider>();
        // Without a shape the box keeps its default size.
        if (model.shape) box.SetSize(model.shape->size);  // the model's bounds
        col = &box;
        center = box.center();
    } else {
        engine::Log::Error("[InteractiveWeapon] {} has no model child for its collider", name());
    }
    CreateInteractiveRadius(center);
    rbody = &gameObject().AddComponent<engine::Rigidbody>();

    if (type == WeaponType::NONE) engine::Log::Warning("Set correct weapon slot ( 1 - small/ 2- big)");
    if (!transform().Find("muzzle"))
        engine::Log::Error(name() +
                           " muzzle is not present. Create a game object named 'muzzle' as a child of this game object");

    // The counts at this moment become the full ones. With mag 30 and totalBullets 90,
    // ResetBullets later returns to 30 and 90.
    fullMag = mag;
    maxBullets = totalBullets;
    transform().SetLocalEulerAngles(relativeRotation);
}

void InteractiveWeapon::PickUp(bool addWeaponToInventory) {
    // A kinematic body is not moved by gravity or contacts, so the weapon can follow the hand.
    if (rbody) rbody->SetIsKinematic(true);
    if (col) col->SetEnabled(false);
    if (addWeaponToInventory && playerInventory) playerInventory->AddWeapon(this);
    // Drop adds a new sphere each time, so the old one is destroyed, not disabled; otherwise every
    // round of pick-up and drop would leave one more.
    if (interactiveRadius) engine::Destroy(interactiveRadius.get());
    interactiveRadius = nullptr;
    Toggle(true);
    // Cleared so that the next Update does not pick the weapon up again.
    pickable = false;
}

// Returns whether a round was spent, one per call whatever bulletCount says. With mag at 1 the
// call returns true and schedules the reload notice; the next call returns false.
bool InteractiveWeapon::Shoot() {
    if (mag > 0) {
        mag--;
        UpdateHud();
        if (mag == 0) {
            engine::Ref<InteractiveWeapon> self(this);
            // The notice only reports the empty magazine; the rounds move in StartReload.
            auto timer = ReactiveExtensions::DelayedCall(kReloadNoticeDelay, [self] {
                InteractiveWeapon* w = self.get();
                if (!w) return;
                if (w->_onReload) w->_onReload->Notify();
                w->_firstShot = true;
            });
            if (timer) _disposables->Add(std::move(timer));
        }
        return true;
    }
    // The empty click sounds once, then stays silent until the reload notice sets _firstShot
    // again.
    if (_firstShot && noBulletSound) {
        _firstShot = false;
        engine::Transform* muzzle = transform().Find("muzzle");
        PlayAt(noBulletSound, muzzle ? muzzle->position() : transform().position());
    }
    return false;
}

// Moves rounds at once, without waiting for reloadTime, and sends no count; EndReload does that.
// For fullMag 30 and mag 10, need is 20: a reserve of 50 ends as 30 loaded and 30 left, a reserve
// of 5 as 15 and 0. False means that nothing moved.
bool InteractiveWeapon::StartReload() {
    if (mag == fullMag || totalBullets == 0) return false;
    const int need = fullMag - mag;
    if (totalBullets < need) {
        mag += totalBullets;
        totalBullets = 0;
    } else {
        mag = fullMag;
        totalBullets -= need;
    }
    return true;
}

void InteractiveWeapon::ResetBullets() {
    mag = fullMag;
    totalBullets = maxBullets;
}

// Does not show or hide the object. The flag decides only whether the pick sound plays; the count
// goes out either way.
void InteractiveWeapon::Toggle(bool active) {
    if (active) PlayAt(pickSound, transform().position());
    UpdateHud();
}

void InteractiveWeapon::UpdateHud() {
    if (_onAmmoChanged) _onAmmoChanged->Notify(mag);
}

void InteractiveWeapon::Drop() {
    gameObject().SetActive(true);
    transform().SetPosition(transform().position() + engine::Vector3::up);
    if (rbody) rbody->SetIsKinematic(false);
    transform().SetParent(nullptr);
    CreateInteractiveRadius(col ? col->center() : engine::Vector3{});
    if (col) col->SetEnabled(true);
    _armedByLevel = false;  // a dropped weapon lies free for the taking
}

void InteractiveWeapon::TogglePickupHUD(bool toggle) {
    if (!pickupHUD) return;
    pickupHUD->gameObject().SetActive(toggle);
    if (!toggle) return;
    pickupHUD->SetPosition(transform().position() + engine::Vector3::up * 0.5f);
    if (player) {
        if (auto* manager = player->GetComponent<BasicBehaviour>(); manager && manager->playerCamera) {
            engine::Vector3 forward = manager->playerCamera->forward();
            // Without its height part the direction keeps the label upright. A camera looking
            // straight down leaves almost nothing to point along, so the label then keeps its
            // facing.
            forward.y = 0;
            if (forward.sqrMagnitude() > 1e-10f) pickupHUD->SetForward(forward);
        }
    }
    if (engine::Transform* label = pickupHUD->Find("Label"))
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->SetText("Pick " + name());
}

void InteractiveWeapon::CreateInteractiveRadius(const engine::Vector3& center) {
    auto& sphere = gameObject().AddComponent<engine::SphereCollider>();
    sphere.SetCenter(center);
    sphere.SetRadius(1);
    sphere.SetIsTrigger(true);
    interactiveRadius = &sphere;
}

// PickUp destroys the trigger sphere, so it runs here and not inside that sphere's own callback.
void InteractiveWeapon::Update() {
    if (pickable) PickUp(true);
}

// Init fills in the player but also sets _armedByLevel, so contact starts to count after Drop.
void InteractiveWeapon::OnTriggerStay(engine::Collider& other) {
    if (_armedByLevel) return;
    if (player && &other.gameObject() == player.get() && playerInventory && playerInventory->isActiveAndEnabled())
        pickable = true;
}

void InteractiveWeapon::OnTriggerExit(engine::Collider& other) {
    if (player && &other.gameObject() == player.get()) pickable = false;
}

// Contact with the player makes no sound, nor does a landing 5 units or more away.
void InteractiveWeapon::OnCollisionEnter(const engine::Collision& collision) {
    if (!player || collision.gameObject == player.get()) return;
    if (engine::Vector3::Distance(player->transform().position(), transform().position()) < kDropSoundRange)
        PlayAt(dropSound, transform().position());
}

void InteractiveWeapon::PlayAt(const engine::AudioClipPtr& clip, const engine::Vector3& position) {
    if (!clip) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayClipAtPoint(clip, position, kSoundVolume);
}
