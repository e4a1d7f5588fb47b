/*
 * Lends out scene particle effects by moving handles out of and back into one list.
 * PoolParticle::Init must run before an item without an owner is returned, since ReturnToPool goes
 * through the owner.
 */
#include "core/pools/PoolParticle.h"

namespace General {

void ParticleItem::SetFields(const Fields& fields) {
    _poolParticle = fields.poolParticle;
    _particleSystem = fields.particleSystem;
    _type = fields.type;
}

void ParticleItem::Play() { _particleSystem->Play(); }

void ParticleItem::Stop() { _particleSystem->Stop(); }

void ParticleItem::ReturnToPool() {
    Stop();
    _poolParticle->AcceptIntoPool(*this);
}

void ParticleItem::Init(PoolParticle& pool) { _poolParticle = &pool; }

void PoolParticle::Init() {
    for (const engine::Ref<ParticleItem>& item : _particleItems) {
        if (!item) continue;
        item->Init(*this);
        item->Stop();
    }
}

engine::Ref<ParticleItem> PoolParticle::GetPoolObj(Enumerators::ParticleType type) {
    for (auto it = _particleItems.begin(); it != _particleItems.end(); ++it) {
        if (!*it || (*it)->TypeParticle() != type) continue;
        // The handle is copied first because erase invalidates the iterator; returning at once
        // keeps the loop from using it again.
        engine::Ref<ParticleItem> item = *it;
        _particleItems.erase(it);
        return item;
    }
    return {};
}

void PoolParticle::AcceptIntoPool(ParticleItem& item) { _particleItems.emplace_back(&item); }

} // namespace General
