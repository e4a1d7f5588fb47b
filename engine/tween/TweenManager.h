#pragma once
// TweenManager: the engine module that owns and runs every tween and sequence at the tween
// stage (stage 7 of the frame).
//
// Timing decisions:
// - A tween or sequence is first processed at the first tween stage that begins after its
//   creation: created before stage 7 of frame N (in Update, a task continuation, between
//   frames) it is first processed in frame N; created during stage 7 (in a tween callback) or
//   later in frame N, in frame N+1. That first pass advances no time: start values are taken,
//   the value at time 0 is applied, callbacks at time 0 run, and anything of length 0 (an
//   empty sequence, a tween of duration 0) completes there.
// - From the next tween stage on, it advances by the scaled frame delta (Time::deltaTime).
//   Time left over at the end of a loop carries into the next loop.
// - Within a stage, tweens run in the order they were created; inside a sequence, entries run
//   in the order of their start times (insertion order among equal times), so a callback at
//   the very end of a sequence runs before the sequence's completion.
// - Tweens inside a sequence take their start values when the sequence reaches them, so
//   appended moves chain from where the previous one ended.
// - Completing applies the exact end value, marks the handle inactive, then runs the
//   completion callback. Killing never runs it, is safe from inside any callback, and frees
//   the tween's storage only at the end of the tween stage.
// - A stand-alone tween whose target object is destroyed is killed at its next step (no
//   completion); a tween inside a sequence whose target is gone just stops writing. Tweens run
//   whatever the active state of their target.
// - An exception thrown by a callback is logged and the tween goes on; one thrown while reading
//   or writing the tweened value is logged and kills the tween (its outermost sequence).
// - Nodes live in a pool of fixed chunks and are recycled: running tweens never allocate. A
//   node keeps its list of sequence entries when it is freed and a new sequence takes such a
//   node first, so building sequences stops allocating once as many have been alive at once.
//   The lists of live and dying nodes get room for every node of the pool when a chunk is
//   made, so they never grow while tweens run.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/InlineFunction.h"
#include "engine/base/Ref.h"
#include "engine/loop/EngineModule.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

class Tween;
class Sequence;

// What tweens and sequences call back: a callable of up to 128 bytes (a landing that holds a
// few handles, shared pieces and a smaller callback) lives inside it, so making one allocates
// nothing. Tween callbacks are larger than the engine's other callbacks because a completion
// often carries the state of the move it ends; a node pays for the room once, in its pool.
inline constexpr std::size_t kCallbackInlineSize = 128;
using Callback = InlineFunction<void(), kCallbackInlineSize>;

namespace detail {

// Reads the start value of a tweened property and writes it at an eased fraction.
class Driver {
public:
    virtual ~Driver() = default;
    virtual void Start() = 0;
    virtual void Apply(float eased) = 0;
    virtual void ApplyEnd() = 0;
};

enum class NodeKind : std::uint8_t { Tween, Sequence };

struct Node;

// An entry of a sequence: a nested tween (or sequence), or a callback.
struct Element {
    float start = 0.0f;
    float span = 0.0f; // duration of the nested tween, all its loops included
    float end = 0.0f;  // start + span
    Node* child = nullptr;
    Callback callback;
    bool fired = false;
};

struct Node {
    static constexpr std::size_t kInlineDriverSize = 192;

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() { DestroyDriver(); }

    template <class D, class... Args>
    D& EmplaceDriver(Args&&... args) {
        DestroyDriver();
        D* created;
        if constexpr (sizeof(D) <= kInlineDriverSize && alignof(D) <= alignof(std::max_align_t)) {
            created = new (driverStorage) D(std::forward<Args>(args)...);
            driverInline = true;
        } else {
            created = new D(std::forward<Args>(args)...);
            driverInline = false;
        }
        driver = created;
        return *created;
    }
    void DestroyDriver() noexcept {
        if (driver == nullptr) return;
        if (driverInline)
            driver->~Driver();
        else
            delete driver;
        driver = nullptr;
    }
    bool TargetAlive() const noexcept { return target == nullptr || !targetLife.expired(); }

    std::uint32_t index = 0;
    std::uint32_t generation = 1; // changes when the node is killed, completes or is recycled
    bool inUse = false;
    bool killed = false;
    bool started = false;
    bool finished = false; // a nested node that reached its end in the current loop of its parent
    NodeKind kind = NodeKind::Tween;
    Ease ease = Ease::OutQuad;
    int loops = 1; // -1: endless
    int loop = 0;
    float duration = 0.0f; // one loop
    float position = 0.0f; // time within the current loop (outermost nodes)
    std::uint64_t createdPass = 0;
    Node* parent = nullptr;
    const Object* target = nullptr;
    std::weak_ptr<char> targetLife;
    Callback onComplete;
    std::vector<Element> elements;
    Driver* driver = nullptr;
    bool driverInline = false;
    alignas(std::max_align_t) unsigned char driverStorage[kInlineDriverSize];
};

} // namespace detail

class TweenManager final : public EngineModule {
public:
    static constexpr StageSlot kStages[] = {{FrameStage::Tweens, 0}};

    explicit TweenManager(Engine& engine);
    ~TweenManager() override;

    // The manager of the running engine, created on first use; InvalidOperationException when
    // no engine runs.
    static TweenManager& Current();
    // The manager of the running engine when one was created, else nullptr.
    static TweenManager* TryCurrent() noexcept;

    void OnTweens() override;
    void OnShutdown() override;

    // Stand-alone tweens and outermost sequences that are alive.
    std::size_t ActiveCount() const noexcept;
    // Nodes allocated so far (alive or waiting for reuse).
    std::size_t PoolSize() const noexcept { return _chunks.size() * kChunkSize; }

    // Kills every stand-alone tween whose target is `target` (not those inside sequences);
    // returns how many.
    int KillTweensOf(const Object& target) noexcept;

    // Used by the handles and the tween factories.
    detail::Node& CreateTween(const Object* target, float duration);
    detail::Node& CreateSequence();
    detail::Node* Find(std::uint32_t index, std::uint32_t generation) noexcept;
    std::uint64_t serial() const noexcept { return _serial; }
    void Kill(detail::Node& node) noexcept;
    void Nest(detail::Node& sequence, detail::Node& child, float start);
    void AddCallback(detail::Node& sequence, float at, Callback callback);

private:
    static constexpr std::uint32_t kChunkSize = 256;
    // Room a node's list of entries is given when it first holds a sequence.
    static constexpr std::size_t kInitialElements = 4;
    // Nodes of each chunk that start with room for kInitialElements entries.
    static constexpr std::uint32_t kSequenceNodes = 64;
    enum class Progress { Running, Finished, Aborted };
    struct Active {
        std::uint32_t index;
        std::uint32_t generation;
    };
    // The outermost node being stepped, to notice a kill made by user code.
    struct Scope {
        detail::Node* root;
        std::uint32_t generation;
        bool Alive() const noexcept { return !root->killed && root->generation == generation; }
    };

    detail::Node& At(std::uint32_t index) noexcept { return _chunks[index / kChunkSize][index % kChunkSize]; }
    detail::Node& Allocate(detail::NodeKind kind);
    void MarkKilled(detail::Node& node) noexcept;
    void Reap() noexcept;
    void FreeTree(detail::Node& node) noexcept;

    void StepRoot(detail::Node& root, float delta);
    Progress Settle(detail::Node& node, const Scope& scope);
    Progress GotoNested(detail::Node& node, float local, const Scope& scope);
    bool Startup(detail::Node& node, const Scope& scope);
    bool Render(detail::Node& node, float at, bool atEnd, const Scope& scope);
    void ResetLoop(detail::Node& node) noexcept;
    void RunCompletion(detail::Node& node);
    void ValueFailed(const std::exception& error, const Scope& scope) noexcept;

    std::vector<std::unique_ptr<detail::Node[]>> _chunks;
    std::vector<std::uint32_t> _free;          // free nodes that never held a sequence's entries
    std::vector<std::uint32_t> _freeSequences; // free nodes whose list of entries has room
    std::vector<Active> _active;
    std::vector<std::uint32_t> _reap;
    std::uint64_t _passes = 0;
    std::uint64_t _serial;
};

} // namespace engine::tween
