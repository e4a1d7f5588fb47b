/*
 * Runs the fixed physics step: moves the bodies, pushes solid colliders of dynamic bodies out of
 * static and kinematic ones, then compares trigger overlaps with those of the previous step and
 * delivers enters and exits. OnFixedStep first lists the running bodies and the attached colliders
 * in _lists, which both later passes read. _contacts is the state that lasts between steps, and
 * callbacks run only at the end of UpdateContacts, after it has been brought up to date. Dynamic
 * bodies do not push each other.
 */
#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <array>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentSnapshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Holds raw pointers, which is sound only because entries are used while no callback runs. The
// body is null for a static collider.
struct ColliderEntry {
    Collider* collider;
    Rigidbody* body;
    shapes::Shape shape;
};

// Moves a world shape along with its collider, so that a push does not require building the shape
// again from the transform.
void Translate(shapes::Shape& shape, const glm::vec3& d) {
    shape.center += d;
    shape.a += d;
    shape.b += d;
    shape.boundsMin += d;
    shape.boundsMax += d;
}

// The smaller serial goes first, so a pair has one key whichever way round it is given: serials 7
// and 3 give {3, 7} both times.
PhysicsModule::Key MakeKey(const Collider& x, const Collider& y) {
    return x.serial() < y.serial() ? PhysicsModule::Key{x.serial(), y.serial()}
                                   : PhysicsModule::Key{y.serial(), x.serial()};
}

// Delivers one side of a contact: every component of the collider's object, and of its
// body's object when the body sits on a parent.
void Deliver(Collider& self, Collider& other, bool enter) {
    // The collider's object and its body's, when that is another (kept inline: a contact
    // allocates nothing).
    std::array<Ref<GameObject>, 2> recipients{Ref<GameObject>(self.gameObject())};
    // The body's object is added only when it differs from the collider's; otherwise its
    // components would be called twice. An unused second entry stays empty and is skipped below.
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject())
        recipients[1] = Ref<GameObject>(body->gameObject());
    Ref<Collider> otherRef(other);
    for (const Ref<GameObject>& objectRef : recipients) {
        GameObject* object = objectRef.Get();
        if (object == nullptr) continue;
        // Callbacks may add or remove components, so the loop runs over a snapshot instead of the
        // object's live list.
        const ComponentSnapshot components(*object);
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* component = components.Get(i);
            Collider* target = otherRef.Get();
            // Tested again before each component, since the previous callback may have destroyed
            // the other collider or this object, or deactivated it. The reference is checked
            // before the object pointer is used, because that pointer may be stale by then.
            if (component == nullptr || target == nullptr || !objectRef || !object->activeInHierarchy()) continue;
            World::Guard([&] {
                if (enter)
                    component->OnTriggerEnter(*target);
                else
                    component->OnTriggerExit(*target);
            });
        }
    }
}

} // namespace

// Working lists of the fixed step, kept from step to step so that a step allocates nothing
// once they have grown to the scene's size.
struct PhysicsModule::ContactLists {
    // The step's active colliders with their bodies, found once per step: no callback runs
    // between the integration and the contact pass, so the attachments stay as they are.
    struct Attached {
        Collider* collider;
        Rigidbody* body;
    };
    std::vector<Attached> attached;
    // Filled before AttachedBody is called, which searches only these objects.
    std::vector<const GameObject*> bodyObjects; // the objects of the step's running bodies
    // IntegrateAndResolve
    std::vector<Rigidbody*> bodies;
    // Parallel to bodies: starts[i] is where bodies[i] stood before integration.
    std::vector<glm::vec3> starts;
    std::vector<ColliderEntry> blockers;
    std::vector<ColliderEntry> moving;
    // World shapes of the one body being resolved, refilled for each body.
    std::vector<shapes::Shape> own;
    // UpdateContacts
    std::vector<ColliderEntry> entries;
    // Indices into entries in sweep order, so that sorting moves small numbers and not whole
    // shapes.
    std::vector<std::size_t> order;
    std::vector<std::pair<Key, Contact>> current;
    std::vector<std::size_t> open;
    // Exits keep the whole contact because it has already left _contacts; enters keep only the
    // key, so that a contact removed in the meantime is noticed when it is looked up.
    std::vector<Contact> exits;
    std::vector<Key> enters;
};

PhysicsModule::PhysicsModule(Engine& engine) : EngineModule(engine), _lists(std::make_unique<ContactLists>()) {
    _colliders.reserve(kColliderRoom);
    _bodies.reserve(kContactRoom);
    ContactLists& lists = *_lists;
    lists.attached.reserve(kColliderRoom);
    lists.bodyObjects.reserve(kContactRoom);
    lists.bodies.reserve(kContactRoom);
    lists.starts.reserve(kContactRoom);
    lists.blockers.reserve(kColliderRoom);
    lists.moving.reserve(kColliderRoom);
    lists.own.reserve(kContactRoom);
    lists.entries.reserve(kColliderRoom);
    lists.order.reserve(kColliderRoom);
    lists.open.reserve(kColliderRoom);
    lists.current.reserve(kContactRoom);
    lists.exits.reserve(kContactRoom);
    lists.enters.reserve(kContactRoom);
}

PhysicsModule::~PhysicsModule() = default;

void PhysicsModule::OnShutdown() {
    // The contacts end without any exit being delivered.
    _contacts.clear();
    _colliders.clear();
    _bodies.clear();
}

void PhysicsModule::AddCollider(Collider& collider) { AddOnce(_colliders, collider); }

void PhysicsModule::RemoveCollider(Collider& collider) {
    RemoveAndPrune(_colliders, collider);
    const std::uint64_t serial = collider.serial();
    // Contacts are erased without an exit. This may happen from a callback during UpdateContacts:
    // delivery walks the separate exit and enter lists, not _contacts, and an enter still waiting
    // for this collider then finds no entry.
    std::erase_if(_contacts,
                  [&](const auto& entry) { return entry.first.first == serial || entry.first.second == serial; });
}

void PhysicsModule::AddBody(Rigidbody& body) { AddOnce(_bodies, body); }

void PhysicsModule::RemoveBody(Rigidbody& body) { RemoveAndPrune(_bodies, body); }

// Tells the state after the latest contact pass, in either argument order. Because _contacts is
// updated before delivery, a callback already sees the new state: true inside an enter, false
// inside an exit.
bool PhysicsModule::InContact(const Collider& a, const Collider& b) const { return _contacts.count(MakeKey(a, b)) > 0; }

// Collider::attachedRigidbody, told from the objects that hold a running body: only on those
// is the object's body looked up, so the walk up a deep tree costs no type tests elsewhere.
Rigidbody* PhysicsModule::AttachedBody(const Collider& collider) const {
    const std::vector<const GameObject*>& holders = _lists->bodyObjects;
    if (holders.empty()) return nullptr;
    // Starts at the collider's own object, so a body there wins over one on a parent. If the body
    // found is not running, the walk goes on upwards.
    for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
        const GameObject& object = t->gameObject();
        if (std::find(holders.begin(), holders.end(), &object) == holders.end()) continue;
        if (Rigidbody* body = object.GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

// The order matters: the bodies' objects are needed to attach the colliders, and integration must
// finish before the contacts are computed.
void PhysicsModule::OnFixedStep() {
    _lists->bodyObjects.clear();
    for (const auto& ref : _bodies)
        if (Rigidbody* body = ref.Get(); body && body->isActiveAndEnabled())
            _lists->bodyObjects.push_back(&body->gameObject());
    _lists->attached.clear();
    for (const auto& ref : _colliders)
        if (Collider* c = ref.Get(); c && c->isActiveAndEnabled()) _lists->attached.push_back({c, AttachedBody(*c)});
    IntegrateAndResolve(Time::fixedDeltaTime());
    UpdateContacts();
}

void PhysicsModule::IntegrateAndResolve(float dt) {
    std::vector<Rigidbody*>& bodies = _lists->bodies;
    bodies.clear();
    for (const auto& ref : _bodies)
        if (Rigidbody* body = ref.Get(); body && body->isActiveAndEnabled()) bodies.push_back(body);
    // Nothing can move without a running body. UpdateContacts still runs afterwards and ends any
    // contacts left over.
    if (bodies.empty()) return;

    std::vector<glm::vec3>& starts = _lists->starts;
    starts.clear();
    // All bodies are integrated before any shape is taken, so kinematic blockers stand at their
    // new places when dynamic bodies are tested against them.
    for (Rigidbody* body : bodies) {
        starts.push_back(body->position());
        body->Integrate(dt);
    }

    // Blockers: solid colliders of no dynamic body, as they stand after integration.
    std::vector<ColliderEntry>& blockers = _lists->blockers;
    std::vector<ColliderEntry>& moving = _lists->moving;
    blockers.clear();
    moving.clear();
    for (const ContactLists::Attached& a : _lists->attached) {
        Collider* c = a.collider;
        if (c->isTrigger()) continue;
        Rigidbody* body = a.body;
        if (body == nullptr || body->isKinematic())
            blockers.push_back({c, body, c->WorldShape()});
        else
            moving.push_back({c, body, {}});
    }

    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody& body = *bodies[i];
        if (body.isKinematic()) continue;
        Transform& t = body.transform();
        std::vector<shapes::Shape>& own = _lists->own;
        own.clear();
        for (const ColliderEntry& e : moving)
            if (e.body == &body) own.push_back(e.collider->WorldShape());
        // Leaving one blocker can push the body into another, as in a corner, so the test is
        // repeated until a pass finds no overlap or the passes run out.
        for (int pass = 0; pass < kSolverPasses && !own.empty() && !blockers.empty(); ++pass) {
            bool pushed = false;
            for (shapes::Shape& shape : own) {
                for (const ColliderEntry& blocker : blockers) {
                    const auto contact = shapes::Penetration(shape, blocker.shape);
                    if (!contact) continue;
                    const glm::vec3 push = contact->normal * contact->depth;
                    t.SetPosition(t.position() + push);
                    // Every shape of the body follows the push, including the one being tested, so
                    // the next blocker is compared with the corrected place.
                    for (shapes::Shape& s : own) Translate(s, push);
                    const float into = glm::dot(body._velocity, contact->normal);
                    // Removes only the part of the velocity that goes into the blocker; sliding
                    // along it remains. With velocity (2, -3, 0) and normal (0, 1, 0), into is -3
                    // and the result is (2, 0, 0). A body already moving away is left as it is.
                    if (into < 0.0f) body._velocity -= into * contact->normal;
                    pushed = true;
                }
            }
            if (!pushed) break;
        }
        // Frozen position axes keep the coordinate they had before the step.
        using C = RigidbodyConstraints;
        const C freeze[3] = {C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ};
        glm::vec3 p = t.position();
        bool changed = false;
        for (int axis = 0; axis < 3; ++axis)
            if (HasAll(body._constraints, freeze[axis]) && p[axis] != starts[i][axis]) {
                p[axis] = starts[i][axis];
                changed = true;
            }
        if (changed) t.SetPosition(p);
        body.ApplyConstraints();
    }
}

void PhysicsModule::UpdateContacts() {
    ContactLists& lists = *_lists;
    std::vector<ColliderEntry>& entries = lists.entries;
    entries.clear();
    // The shapes are taken again because the resolve step has moved bodies since the blockers were
    // measured.
    for (const ContactLists::Attached& a : lists.attached)
        entries.push_back({a.collider, a.body, a.collider->WorldShape()});

    // Sweep along x: only colliders whose bounds overlap on x are tested further.
    std::vector<std::size_t>& order = lists.order;
    order.resize(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) {
        const float lx = entries[l].shape.boundsMin.x;
        const float rx = entries[r].shape.boundsMin.x;
        // Equal left edges are ordered by serial, so the sweep order does not depend on how the
        // sort treats ties.
        return lx != rx ? lx < rx : entries[l].collider->serial() < entries[r].collider->serial();
    });
    std::vector<std::pair<Key, Contact>>& current = lists.current;
    current.clear();
    std::vector<std::size_t>& open = lists.open;
    open.clear();
    for (std::size_t i : order) {
        const ColliderEntry& x = entries[i];
        // The left edges only increase from here on, so a collider that ends before this one
        // begins cannot meet a later one either. With x ranges 0 to 2, 1 to 3 and 2.5 to 4, the
        // first is dropped when the third arrives. Edges that just touch stay in the test.
        std::erase_if(open, [&](std::size_t j) { return entries[j].shape.boundsMax.x < x.shape.boundsMin.x; });
        for (std::size_t j : open) {
            const ColliderEntry& y = entries[j];
            // The cheap rules come before the exact shape test: at least one side has a body, the
            // bodies differ, and at least one side is a trigger.
            if (x.body == nullptr && y.body == nullptr) continue;
            if (x.body == y.body) continue;
            if (!x.collider->isTrigger() && !y.collider->isTrigger()) continue;
            if (!shapes::Overlaps(x.shape, y.shape)) continue;
            const bool xFirst = x.collider->serial() < y.collider->serial();
            Collider& first = xFirst ? *x.collider : *y.collider;
            Collider& second = xFirst ? *y.collider : *x.collider;
            current.push_back({MakeKey(first, second), Contact{Ref<Collider>(first), Ref<Collider>(second)}});
        }
        open.push_back(i);
    }
    // The binary search below needs this order, and the enters are delivered in it too.
    std::sort(current.begin(), current.end(), [](const auto& l, const auto& r) { return l.first < r.first; });

    std::vector<Contact>& exits = lists.exits;
    exits.clear();
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        const bool still = std::binary_search(current.begin(), current.end(), *it,
                                              [](const auto& l, const auto& r) { return l.first < r.first; });
        if (still) {
            ++it;
        } else {
            exits.push_back(it->second);
            // Erasing gives the next iterator; incrementing the erased one would be invalid.
            it = _contacts.erase(it);
        }
    }
    std::vector<Key>& enters = lists.enters;
    enters.clear();
    for (auto& [key, contact] : current) {
        // A contact that was already known is neither stored nor announced again.
        if (_contacts.contains(key)) continue;
        _contacts.emplace(key, contact);
        enters.push_back(key);
    }

    // Callbacks may disable, deactivate or destroy colliders: an exit whose collider was
    // switched off meanwhile is dropped silently, and an enter whose contact was removed is
    // not delivered.
    const auto bothOn = [](const Contact& c) {
        Collider* first = c.first.Get();
        Collider* second = c.second.Get();
        return first != nullptr && second != nullptr && first->isActiveAndEnabled() && second->isActiveAndEnabled();
    };
    for (const Contact& contact : exits) {
        if (!bothOn(contact)) continue;
        if (Collider* first = contact.first.Get(), *second = contact.second.Get(); first && second)
            Deliver(*first, *second, false);
        // The first side's callbacks may have switched off either collider, so the second side is
        // told only after another check.
        if (!bothOn(contact)) continue;
        if (Collider* first = contact.first.Get(), *second = contact.second.Get(); first && second)
            Deliver(*second, *first, false);
    }
    for (const Key& key : enters) {
        auto it = _contacts.find(key);
        if (it == _contacts.end()) continue;
        // A copy, since a callback can remove the entry from _contacts and leave the iterator
        // dangling.
        const Contact contact = it->second;
        if (Collider* first = contact.first.Get(), *second = contact.second.Get(); first && second)
            Deliver(*first, *second, true);
        // RemoveCollider erases the key, so a missing key means the first side's callbacks ended
        // this contact and the second side hears nothing.
        if (!_contacts.count(key)) continue;
        if (Collider* first = contact.first.Get(), *second = contact.second.Get(); first && second)
            Deliver(*second, *first, true);
    }
}

} // namespace engine
