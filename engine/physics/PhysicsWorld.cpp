/*
 * Mirrors the engine's colliders and bodies in a Bullet world, steps it, writes the results back
 * to the transforms, and reports contacts and ray hits. Adding members or changing shapes only
 * marks the structure dirty; placeColliders() does the building at the next syncTransforms(). A
 * step runs in a fixed order: sync in, simulate, write back, gather contacts, dispatch events. Ray
 * casts sync first too, so they see transforms moved since the last step. pairs_ carries the
 * touching pairs from one step to the next, which is how enter, stay and exit are told apart.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Log.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

// Collision groups. Rays carry a group of their own that every mask lets in.
enum : int {
    kGroupDynamic = 1 << 0,
    kGroupStatic = 1 << 1,
    kGroupKinematic = 1 << 2,
    kGroupTrigger = 1 << 3,
    kGroupRay = 1 << 4,
};
// Bullet pairs two objects only when each one's mask admits the other's group, so a change to one
// mask usually needs its counterpart changed as well. Static and kinematic objects leave each
// other out, and neither trigger mask admits the trigger group, so triggers do not meet triggers.
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger | kGroupRay;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger | kGroupRay;
constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger | kGroupRay;
// Static colliders do admit triggers, but the refusal on this side is enough to skip the pair. The
// mask for triggers on a body adds the static group.
constexpr int kMaskStaticTrigger = kGroupDynamic | kGroupKinematic | kGroupRay;
constexpr int kMaskBodyTrigger = kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupRay;

// What a Bullet object's user pointer points at.
enum : int { kOwnerCollider = 1, kOwnerBody = 2 };

// A collision counts from this close; Bullet keeps contacts a little beyond touching.
constexpr float kTouchDistance = 0.005f;

btTransform placementOf(const Transform& t) { return btTransform(toBt(t.rotation()), toBt(t.position())); }

// The shape is built around its own origin, so the local centre is scaled, rotated and added to
// the position. A centre of (0, 1, 0) at scale 2 without rotation puts the shape 2 above the
// object.
btTransform colliderPlacement(const Collider& c, const glm::vec3& localCenter) {
    const Transform& t = c.transform();
    const glm::quat rotation = t.rotation();
    return btTransform(toBt(rotation), toBt(t.position() + rotation * (localCenter * t.lossyScale())));
}

bool isFinite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

// A placement handed to Bullet must be finite; a bad one is refused and the old one kept.
bool acceptPlacement(const char* kind, const Object& o, const btTransform& t) {
    if (isFinite(t)) return true;
    logWarning(std::string(kind) + " on \"" + o.name() + "\": refused non-finite placement " +
               bullet::describe(toGlm(t.getOrigin())));
    return false;
}

// The nearest active body in this object's ancestry that the world knows.
Rigidbody* bodyFor(const Collider& c) {
    // Leaves the collider's cached body_ unread, because placeColliders() compares this fresh
    // answer with it to notice that the owner changed.
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        Rigidbody* body = t->object().getComponent<Rigidbody>();
        if (body && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

std::uint64_t pairKey(const Collider& a, const Collider& b) {
    // The first index fills the high 32 bits, so (a, b) and (b, a) give different keys and callers
    // must settle the order first. Indices 3 and 7 give 3 * 2^32 + 7.
    return (std::uint64_t(a.handleId().index) << 32) | b.handleId().index;
}

}  // namespace

// world_ keeps using the dispatcher, broadphase, solver and configuration it is given, so they
// must outlive it.
PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      emptyShape_(std::make_unique<btEmptyShape>()) {
    world_->setGravity(toBt(gravity_));
    // Static colliders are re-synced only when their transform changed.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders go before bodies, because unplace() still edits the compound of the body a
    // collider belongs to.
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        unplace(*c);
        // Keeps a collider that outlives this world from calling back into it when it is disabled
        // or destroyed.
        c->world_ = nullptr;
    }
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) {
        removeBodyFromWorld(*b);
        b->world_ = nullptr;
    }
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    if (!isFinite(gravity)) {
        logWarning("physics: refused non-finite gravity " + bullet::describe(gravity));
        return;
    }
    gravity_ = gravity;
    world_->setGravity(toBt(gravity));
    // A sleeping body would not react to the new gravity, so each one is woken.
    for (Rigidbody* b : bodies_) {
        b->applyGravitySwitch();
        b->body_->activate(true);
    }
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::addCollider(Collider& c) {
    if (c.world_ == this) return;
    // Only registers the collider. Its shape and Bullet object are made by placeColliders() at the
    // next sync, so several changes before then cost one build.
    colliders_.push_back(&c);
    c.world_ = this;
    c.needsRebuild_ = true;
    structureDirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this) return;
    unplace(c);
    std::erase(colliders_, &c);
    c.world_ = nullptr;
    // Runs last, because it may call handlers, and these should find the collider already out of
    // the world. A collider being destroyed asks for its exits at once; one that was only disabled
    // leaves them for the next dispatch().
    dropPairs(c, c.isDestroying() || c.object().isDestroying());
}

bool PhysicsWorld::awakeBodies() const {
    return std::any_of(bodies_.begin(), bodies_.end(),
                       [](const Rigidbody* b) { return !b->isKinematic() && b->mass() > 0.0f && !b->isSleeping(); });
}

void PhysicsWorld::addBody(Rigidbody& b) {
    if (b.world_ == this) return;
    bodies_.push_back(&b);
    b.world_ = this;
    // Tells colliderOf() to read this object's user pointer as a Rigidbody and not as a Collider.
    b.body_->setUserIndex(kOwnerBody);
    b.shapeDirty_ = true;
    b.syncedVersion_ = ~0ull;
    b.applyMassProperties();
    structureDirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    if (b.world_ != this) return;
    // Its colliders become static ones (or join a body further up) on the next sync.
    for (Collider* c : std::vector<Collider*>(b.children_)) {
        // Removes the entry from children_, which is why the loop runs over a copy.
        unplace(*c);
        c->needsRebuild_ = true;
    }
    removeBodyFromWorld(b);
    std::erase(bodies_, &b);
    b.world_ = nullptr;
    structureDirty_ = true;
}

void PhysicsWorld::addBodyToWorld(Rigidbody& b) {
    if (b.inBulletWorld_) return;
    if (b.isKinematic_) {
        world_->addRigidBody(b.body_.get(), kGroupKinematic, kMaskKinematic);
        // A kinematic body is moved from outside the simulation, so it must not be put to sleep by
        // Bullet for having no motion of its own.
        b.body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        world_->addRigidBody(b.body_.get(), kGroupDynamic, kMaskDynamic);
        b.body_->forceActivationState(ACTIVE_TAG);
        b.body_->activate(true);
    }
    // Has to follow addRigidBody(), which can give the body the world's gravity and would undo the
    // body's own setting.
    b.applyGravitySwitch();
    b.inBulletWorld_ = true;
}

void PhysicsWorld::removeBodyFromWorld(Rigidbody& b) {
    if (!b.inBulletWorld_) return;
    world_->removeRigidBody(b.body_.get());
    b.inBulletWorld_ = false;
}

// ---------------------------------------------------------------- placement

void PhysicsWorld::placeColliders() {
    if (!structureDirty_) return;
    // Cleared before the loops, so that a mark set by unplace() during this pass survives and
    // brings another pass at the next call.
    structureDirty_ = false;
    for (Collider* c : colliders_) {
        // Triggers stand alone even when they ride on a body, so they do not become part of its
        // solid shape.
        Rigidbody* wanted = c->isTrigger_ ? nullptr : bodyFor(*c);
        if (wanted && wanted->world_ != this) wanted = nullptr;
        const bool placed = c->standalone_ || c->body_;
        // A collider is built again when its shape changed, when it has no place yet, or when its
        // owner changed, for instance after a Rigidbody was added above a static collider.
        if (c->needsRebuild_ || !placed || wanted != c->body_) {
            unplace(*c);
            c->body_ = wanted;
            place(*c);
        }
    }
    // Needs the loop above to be finished: the shape of a body can be chosen only when its list of
    // children is complete.
    for (Rigidbody* b : bodies_) {
        if (!b->shapeDirty_) continue;
        b->shapeDirty_ = false;
        // The body stays out of the Bullet world while its shape, mass and placement change, and
        // goes back in at the end with all of them current.
        removeBodyFromWorld(*b);
        btCollisionShape* shape = emptyShape_.get();
        // The shortcut holds only if the shape's frame is the body's frame, so the collider must
        // sit on the body's own object with a zero centre. Any offset needs the compound to carry
        // it.
        if (b->children_.size() == 1 && &b->children_[0]->object() == &b->object() &&
            b->children_[0]->localCenter() == glm::vec3(0.0f)) {
            shape = b->children_[0]->shape_.get();  // one centred shape: no compound needed
        } else if (!b->children_.empty()) {
            b->compound_->recalculateLocalAabb();
            shape = b->compound_.get();
        }
        b->body_->setCollisionShape(shape);
        b->applyMassProperties();
        const btTransform placement = placementOf(b->transform());
        if (acceptPlacement("Rigidbody", b->object(), placement)) {
            b->body_->setWorldTransform(placement);
            b->body_->setInterpolationWorldTransform(placement);
        }
        b->syncedVersion_ = b->transform().version();
        addBodyToWorld(*b);
    }
}

void PhysicsWorld::place(Collider& c) {
    const Transform& t = c.transform();
    c.builtScale_ = glm::abs(t.lossyScale());
    if (!isFinite(c.builtScale_)) {
        logWarning("Collider on \"" + c.object().name() + "\": refused non-finite scale " + bullet::describe(c.builtScale_));
        // Unit scale stands in for the refused one, so that the collider still gets a shape.
        c.builtScale_ = glm::vec3(1.0f);
    }
    c.shape_ = c.makeShape(c.builtScale_);
    c.needsRebuild_ = false;
    c.syncedVersion_ = t.version();
    if (Rigidbody* body = c.body_) {
        // A compound stores its children relative to the body, and the inverse takes the body's
        // own placement out. An unrotated body at x = 5 with a collider at x = 7 gives a local x
        // of 2.
        btTransform local = placementOf(body->transform()).inverse() * colliderPlacement(c, c.localCenter());
        if (!acceptPlacement("Collider", c.object(), local)) local.setIdentity();
        // childIndex_ is the position in both children_ and the compound. The two lists grow
        // together here and shrink together in unplace(), and colliderOf() relies on their having
        // the same order.
        c.childIndex_ = int(body->children_.size());
        body->children_.push_back(&c);
        body->compound_->addChildShape(local, c.shape_.get());
        body->shapeDirty_ = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    const btTransform placement = colliderPlacement(c, c.localCenter());
    object->setWorldTransform(acceptPlacement("Collider", c.object(), placement) ? placement : btTransform::getIdentity());
    object->setUserPointer(&c);
    object->setUserIndex(kOwnerCollider);
    int group = kGroupStatic, mask = kMaskStatic;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    const bool onBody = c.isTrigger_ && bodyFor(c);
    if (c.isTrigger_) {
        group = kGroupTrigger;
        mask = onBody ? kMaskBodyTrigger : kMaskStaticTrigger;
        // Bullet still finds contacts for an object with this flag, which gatherContacts() turns
        // into trigger events, but it does not push anything apart.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(flags);
    world_->addCollisionObject(object.get(), group, mask);
    // Still colliders sleep so the step leaves their boxes alone; a trigger riding
    // on a body stays awake to meet static colliders too.
    object->forceActivationState(onBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The collider now owns the object while Bullet keeps only a raw pointer, so unplace() must
    // take it out of the world before freeing it.
    c.standalone_ = std::move(object);
}

void PhysicsWorld::unplace(Collider& c) {
    if (c.standalone_) {
        // Waking comes first because it needs the object's broadphase box, which is gone after the
        // removal.
        wakeBodiesNear(*c.standalone_);
        world_->removeCollisionObject(c.standalone_.get());
        c.standalone_.reset();
    }
    if (Rigidbody* body = c.body_) {
        // Bullet moves the last child into the freed slot; mirror that.
        const int index = c.childIndex_;
        body->compound_->removeChildShapeByIndex(index);
        // With children A, B and C, removing index 0 puts C in slot 0 and sets its childIndex_ to
        // 0. If the last child itself goes, it is written onto itself and then popped.
        body->children_[std::size_t(index)] = body->children_.back();
        body->children_[std::size_t(index)]->childIndex_ = index;
        body->children_.pop_back();
        body->shapeDirty_ = true;
        structureDirty_ = true;
        // The body may still point at this shape until it is rebuilt.
        if (body->body_->getCollisionShape() == c.shape_.get()) {
            removeBodyFromWorld(*body);
            body->body_->setCollisionShape(emptyShape_.get());
        }
        c.body_ = nullptr;
        c.childIndex_ = -1;
    }
    // Freed last, when neither the standalone object nor the body uses the shape.
    c.shape_.reset();
}

void PhysicsWorld::wakeBodiesNear(const btCollisionObject& object) {
    // A body asleep on a collider that goes away would otherwise hang in the air.
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    for (Rigidbody* b : bodies_) {
        const btBroadphaseProxy* other = b->body_->getBroadphaseHandle();
        // Compares bounding boxes and not shapes, so a body merely close to the collider can be
        // woken as well.
        if (b->inBulletWorld_ && other && TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, other->m_aabbMin, other->m_aabbMax)) {
            b->body_->activate(true);
        }
    }
}

// ---------------------------------------------------------------- syncing

void PhysicsWorld::syncTransforms() {
    // Places new and changed members first, so the loops below work with current objects and child
    // indices.
    placeColliders();
    for (Rigidbody* b : bodies_) {
        const Transform& t = b->transform();
        // writeBackBodies() stores the version its own write produced, so a difference here means
        // that something else moved the transform.
        if (t.version() == b->syncedVersion_) continue;
        // Stored before the placement is checked, so a refused one is logged once and not again at
        // each sync until the transform changes.
        b->syncedVersion_ = t.version();
        const btTransform placement = placementOf(t);
        if (!acceptPlacement("Rigidbody", b->object(), placement)) continue;
        b->body_->setWorldTransform(placement);
        // A kinematic body keeps its previous placement there, so Bullet can derive its velocity.
        if (!b->isKinematic_) {
            b->body_->setInterpolationWorldTransform(placement);
            b->body_->activate(true);
        }
        // Ray casts search these boxes, so a moved body's box is renewed now and not left for the
        // next step.
        if (b->inBulletWorld_) world_->updateSingleAabb(b->body_.get());
    }
    for (Collider* c : colliders_) {
        const Transform& t = c->transform();
        if (t.version() == c->syncedVersion_) continue;
        c->syncedVersion_ = t.version();
        // A shape is built for one scale, so a new scale needs a new shape, while a move or turn
        // only needs a new placement.
        if (glm::abs(t.lossyScale()) != c->builtScale_) {
            c->needsRebuild_ = true;
            structureDirty_ = true;
            continue;
        }
        Rigidbody* body = c->body_;
        const bool onOwnBody = body && &c->object() == &body->object();
        if (onOwnBody) continue;  // moves with its body
        const btTransform placement = colliderPlacement(*c, c->localCenter());
        if (!acceptPlacement("Collider", c->object(), placement)) continue;
        if (c->standalone_) {
            c->standalone_->setWorldTransform(placement);
            world_->updateSingleAabb(c->standalone_.get());
        } else if (body) {
            // Reached by colliders on objects below the body. The offset is worked out from both
            // transforms, so it comes out the same when the whole body moved and changes only when
            // the part moved within it.
            body->compound_->updateChildTransform(c->childIndex_, placementOf(body->transform()).inverse() * placement);
        }
    }
    placeColliders();  // scale changes found above
}

void PhysicsWorld::writeBackBodies() {
    for (Rigidbody* b : bodies_) {
        // Kinematic bodies take their placement from the transform, and sleeping ones have not
        // moved, so there is nothing to write back for either.
        if (b->isKinematic_ || !b->inBulletWorld_ || !b->body_->isActive()) continue;
        const btTransform& placement = b->body_->getWorldTransform();
        Transform& t = b->transform();
        t.setPositionAndRotation(toGlm(placement.getOrigin()), toGlm(placement.getRotation()));
        // Without this, the next sync would take the simulated motion for a move from outside and
        // wake the body again, so it could not settle.
        b->syncedVersion_ = t.version();
        for (Collider* c : b->children_) {
            // These colliders share the transform just written. Those on child objects keep their
            // old version and are looked at by syncTransforms().
            if (&c->object() == &b->object()) c->syncedVersion_ = t.version();
        }
    }
}

void PhysicsWorld::refreshDynamicAabbs() {
    // The step computed these boxes before it moved the bodies.
    for (Rigidbody* b : bodies_) {
        if (!b->isKinematic_ && b->inBulletWorld_ && b->body_->isActive()) world_->updateSingleAabb(b->body_.get());
    }
    dynamicAabbsStale_ = false;
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::physicsStep(float dt) {
    // The negated comparison also refuses NaN, for which dt > 0 is false.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    syncTransforms();
    // Kept for deliver(), because the solver changes the velocities of colliding bodies during the
    // step.
    for (Rigidbody* b : bodies_) b->stepStartVelocity_ = toGlm(b->body_->getLinearVelocity());
    world_->stepSimulation(dt, 0);  // exactly one step of dt: the engine keeps the fixed-step clock
    ++stepCount_;
    writeBackBodies();
    // The boxes are renewed only if a ray cast comes before the next step, so steps without ray
    // casts skip that work.
    dynamicAabbsStale_ = true;
    gatherContacts();
}

// Finds the collider behind a Bullet object. A standalone collider is reached directly, a body
// with one plain shape through its only child, and a compound through the child index Bullet
// reports. An unmarked object, a body without children or an index out of range gives null.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kOwnerBody) return nullptr;
    auto* body = static_cast<Rigidbody*>(object->getUserPointer());
    if (body->children_.empty()) return nullptr;
    if (object->getCollisionShape() != body->compound_.get()) return body->children_[0];
    if (childIndex < 0 || std::size_t(childIndex) >= body->children_.size()) return nullptr;
    return body->children_[std::size_t(childIndex)];
}

// Folds Bullet's contact points into one entry per pair of colliders and compares these with the
// earlier steps: a pair not yet announced is an enter, an announced one a stay, and an announced
// one without contact in this step an exit.
void PhysicsWorld::gatherContacts() {
    const std::uint64_t step = stepCount_;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->isTrigger_ || c1->isTrigger_;
            // A gap of 0.003 counts as contact between two solid colliders but not when one is a
            // trigger, which needs a distance of 0 or less.
            if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            if (trigger) {
                Rigidbody* b0 = bodyFor(*c0);
                if (b0 && b0 == bodyFor(*c1)) continue;  // parts of one body do not meet
            }
            // The lower handle index becomes `a`, so a pair has the same key whichever way round
            // Bullet lists it.
            const bool firstIsA = c0->handleId().index < c1->handleId().index;
            Collider& a = firstIsA ? *c0 : *c1;
            Collider& b = firstIsA ? *c1 : *c0;
            auto [it, inserted] = pairs_.try_emplace(pairKey(a, b));
            PairState& pair = it->second;
            if (inserted) {
                pair.a = &a;
                pair.b = &b;
                pair.trigger = trigger;
            }
            // The first contact of a step throws out the points of the step before. Later ones are
            // added, since two colliders can touch at several points.
            if (pair.seenStep != step) {
                pair.seenStep = step;
                pair.contacts.clear();
            }
            // Trigger events carry no contact points, so it is enough that the pair was marked as
            // seen.
            if (trigger) continue;
            // Bullet's normal points from body1 toward body0; `a` wants it pointing at itself.
            const glm::vec3 normalOnB = toGlm(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = firstIsA ? normalOnB : -normalOnB;
            cp.separation = pt.getDistance();
            cp.thisCollider = &a;
            cp.otherCollider = &b;
            pair.contacts.push_back(cp);
        }
    }

    std::vector<Event> events;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        PairState& pair = it->second;
        if (pair.seenStep != step) {
            // announced is set when dispatch() hands out the enter, so handlers get no exit for a
            // pair they were never told about.
            if (pair.announced) events.push_back({EventKind::Exit, it->first, pair.a, pair.b, pair.trigger, {}});
            it = pairs_.erase(it);
            continue;
        }
        events.push_back({pair.announced ? EventKind::Stay : EventKind::Enter, it->first, pair.a, pair.b, pair.trigger,
                          pair.contacts});
        ++it;
    }
    // Hash order is not an order: hand events out by pair, the same way every run.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    dispatch(events);
}

// ---------------------------------------------------------------- notifications

void PhysicsWorld::dispatch(std::vector<Event>& events) {
    // Exits left over from dropPairs() go out before the new events, so a collider disabled and
    // enabled again reports its exit ahead of its next enter. The list is emptied before any
    // handler runs, so exits caused by handlers collect for the next round.
    std::vector<Event> all = std::move(pendingExits_);
    pendingExits_.clear();
    all.insert(all.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    // While this is set, dropPairs() queues its exits and does not deliver them from inside a
    // running handler.
    dispatching_ = true;
    for (Event& e : all) {
        // Events hold handles, so a collider destroyed by an earlier handler reads as null here
        // and its event is dropped.
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        if (e.kind != EventKind::Exit) {
            // A pair broken up by an earlier handler in this round is not announced again.
            auto it = pairs_.find(e.key);
            if (it == pairs_.end() || !(it->second.a == a) || !(it->second.b == b)) continue;
            if (e.kind == EventKind::Stay && !it->second.announced) continue;
            // Set before the delivery, so that if a handler removes one of the colliders,
            // dropPairs() sees an announced pair and queues its exit.
            it->second.announced = true;
        }
        deliver(e.kind, e.trigger, *a, *b, e.contacts);
        // The delivery above took a copy, so the list can be moved from here. The other side gets
        // the same points with the normals turned round: (0, 1, 0) for `a` becomes (0, -1, 0) for
        // `b`.
        std::vector<ContactPoint> mirrored = std::move(e.contacts);
        for (ContactPoint& cp : mirrored) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
        deliver(e.kind, e.trigger, *b, *a, std::move(mirrored));
    }
    dispatching_ = false;
}

void PhysicsWorld::deliver(EventKind kind, bool trigger, Collider& self, Collider& other,
                           std::vector<ContactPoint> contacts) {
    Collision collision;
    if (!trigger) {
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        // Contacts are found at the start of the step: compare the velocities of that moment.
        const Rigidbody* ownBody = self.attachedRigidbody();
        const glm::vec3 own = ownBody ? ownBody->stepStartVelocity_ : glm::vec3(0.0f);
        const glm::vec3 theirs = collision.rigidbody ? collision.rigidbody->stepStartVelocity_ : glm::vec3(0.0f);
        // A side without a body counts as standing still. Falling at (0, -4, 0) onto a static
        // floor gives (0, -4, 0); onto a body falling at (0, -1, 0) it gives (0, -3, 0).
        collision.relativeVelocity = own - theirs;
        collision.contacts = std::move(contacts);
    }
    Object* targets[2] = {&self.object(), nullptr};
    // A collider below its body reports to its own object and to the body's. The comparison keeps
    // one object from being told twice.
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->object() != targets[0]) targets[1] = &body->object();
    for (Object* target : targets) {
        if (!target || target->isDestroying()) continue;
        // Index loop: a handler may add components to the object it is told about.
        for (std::size_t i = 0; i < target->components().size(); ++i) {
            Component& c = *target->components()[i];
            // Checked at each turn, because an earlier handler may have disabled or destroyed this
            // component.
            if (!c.isActiveAndEnabled() || c.isDestroying()) continue;
            if (trigger) {
                if (kind == EventKind::Enter) ComponentEvents::triggerEnter(c, other);
                else if (kind == EventKind::Stay) ComponentEvents::triggerStay(c, other);
                else ComponentEvents::triggerExit(c, other);
            } else {
                if (kind == EventKind::Enter) ComponentEvents::collisionEnter(c, collision);
                else if (kind == EventKind::Stay) ComponentEvents::collisionStay(c, collision);
                else ComponentEvents::collisionExit(c, collision);
            }
        }
    }
}

// Forgets the pairs this collider is part of and turns the announced ones into exits. They are
// delivered here only if deliverNow is set and no dispatch is running; otherwise they wait in
// pendingExits_ for the next dispatch().
void PhysicsWorld::dropPairs(Collider& c, bool deliverNow) {
    const HandleId id = c.handleId();
    std::vector<Event> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        PairState& pair = it->second;
        if (pair.a.id() == id || pair.b.id() == id) {
            if (pair.announced) exits.push_back({EventKind::Exit, it->first, pair.a, pair.b, pair.trigger, {}});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    if (!deliverNow || dispatching_) {
        for (Event& e : exits) pendingExits_.push_back(std::move(e));
        return;
    }
    // The collider is about to be freed: its exits cannot wait for the next step.
    for (auto it = pendingExits_.begin(); it != pendingExits_.end();) {
        // Takes along exits queued earlier, for instance when the collider was disabled just
        // before being destroyed; by the next dispatch() its handle would no longer resolve.
        if (it->a.id() == id || it->b.id() == id) {
            exits.push_back(std::move(*it));
            it = pendingExits_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(exits.begin(), exits.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    dispatching_ = true;
    for (Event& e : exits) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        deliver(EventKind::Exit, e.trigger, *a, *b, {});
        deliver(EventKind::Exit, e.trigger, *b, *a, {});
    }
    dispatching_ = false;
}

// ---------------------------------------------------------------- ray casts

struct PhysicsWorld::RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(LayerMask mask, bool triggers) : mask(mask), triggers(triggers) {
        m_collisionFilterGroup = kGroupRay;
        // All bits are set, so Bullet's own filter turns nothing away on the ray's side; layers
        // and triggers are judged by accepts().
        m_collisionFilterMask = -1;
    }

    bool accepts(const Collider& c) const {
        return (layerBit(c.object().layer()) & mask) != 0 && (triggers || !c.isTrigger());
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask) ||
            !(m_collisionFilterGroup & proxy->m_collisionFilterMask)) {
            return false;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A standalone collider is a single part, so it can be turned away here, before its shape
        // is tested.
        if (object->getUserIndex() == kOwnerCollider) return accepts(*static_cast<const Collider*>(object->getUserPointer()));
        return true;  // a body: its parts are checked one by one
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    LayerMask mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

btScalar PhysicsWorld::RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    // For a compound, Bullet reports the child's index in the triangle index field; -1 means that
    // no part was given.
    const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = colliderOf(result.m_collisionObject, part);
    // Returning the unchanged fraction keeps the ray at its present length, so a refused part does
    // not hide what lies behind it. An accepted hit shortens the ray, and what remains at the end
    // is the nearest one.
    if (!c || !accepts(*c)) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    collider = c;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
}

namespace {

// How far the ray runs inside the box [lo, hi] before it leaves it; negative if it misses.
float exitDistance(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& lo, const glm::vec3& hi) {
    // Each axis gives the range of distances at which the ray is between two faces, and the ranges
    // are intersected. From x = -5 along +x, a box from -1 to 1 gives enter 4 and leave 6, so 6 is
    // returned. Because enter starts at 0, a box wholly behind the origin is a miss.
    float enter = 0.0f, leave = kInfiniteDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces is either between them all the way or misses the box;
        // dividing by such a small component would give useless distances.
        if (std::fabs(dir[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return -1.0f;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / dir[axis];
        float t1 = (hi[axis] - origin[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return -1.0f;
    }
    return leave;
}

}  // namespace

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, bool hitTriggers) {
    // An infinite maxDistance is allowed, because the clipping below makes the ray finite; NaN is
    // not.
    if (!isFinite(ray.origin) || !isFinite(ray.direction) || std::isnan(maxDistance)) {
        logWarning("physics: refused a ray cast from " + bullet::describe(ray.origin) + " along " +
                   bullet::describe(ray.direction) + " (non-finite)");
        return false;
    }
    const float length = glm::length(ray.direction);
    if (length < 1e-12f || !(maxDistance > 0.0f)) return false;
    // Brought to unit length, so maxDistance and hit.distance are world distances however long the
    // given direction is.
    const glm::vec3 dir = ray.direction / length;

    syncTransforms();
    if (dynamicAabbsStale_) refreshDynamicAabbs();

    // Clip to the world's extent: Bullet needs an end point, and a short ray is an exact one.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    if (colliders_.empty() || lo.x() > hi.x()) return false;
    // The box is widened by 1 on each side, so the clipped ray ends beyond a surface that lies
    // right on the edge of the world.
    const float inside = exitDistance(ray.origin, dir, toGlm(lo) - 1.0f, toGlm(hi) + 1.0f);
    if (inside < 0.0f) return false;
    // With a maxDistance of 1000 and 60 units to the edge, the tested ray is 60 long, and a hit at
    // fraction 0.25 is 15 away.
    const float reach = std::min(maxDistance, inside);
    const glm::vec3 to = ray.origin + dir * reach;

    RayCallback callback(mask, hitTriggers);
    world_->rayTest(toBt(ray.origin), toBt(to), callback);
    if (!callback.collider) return false;
    hit.distance = callback.m_closestHitFraction * reach;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = glm::normalize(toGlm(callback.normal));
    hit.collider = callback.collider;
    return true;
}

// Shorthand for a ray cast in the current engine's physics world.
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, bool hitTriggers) {
    return Engine::current().physics().raycast(ray, hit, maxDistance, mask, hitTriggers);
}

}  // namespace engine
