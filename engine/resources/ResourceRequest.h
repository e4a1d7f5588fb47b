#pragma once
// An asynchronous operation of the resource catalogue: a load, an instantiation, a list of
// locations or the initialisation. The catalogue completes it at the end-of-frame stage of
// the frame it is due in (see ResourceCatalogue); completing runs the work, stores its
// result or its error and raises Completed once. A coroutine wrapper awaits it by checking
// isDone() and otherwise subscribing to Completed.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/base/Errors.h"
#include "engine/base/Event.h"

namespace engine {

class ResourceOperation {
public:
    virtual ~ResourceOperation() = default;
    ResourceOperation(const ResourceOperation&) = delete;
    ResourceOperation& operator=(const ResourceOperation&) = delete;

    bool isDone() const noexcept { return _done; }
    // Done without an error.
    bool succeeded() const noexcept { return _done && !_error; }
    // The error that ended the operation, or null.
    std::exception_ptr error() const noexcept { return _error; }
    // Frames between the request and its completion (0: completed inside the request).
    int framesToComplete() const noexcept { return _frames; }

    // Raised once, when the operation completes (also when it fails). Errors of
    // subscribers are logged and end that raise.
    Event<> Completed;

protected:
    explicit ResourceOperation(int frames) : _frames(frames) {}
    virtual void Run() = 0;

private:
    friend class ResourceCatalogue;
    void Complete();

    int _frames;
    std::int64_t _dueFrame = 0;
    bool _done = false;
    std::exception_ptr _error;
};

template <class T>
class ResourceRequest final : public ResourceOperation {
public:
    ResourceRequest(int frames, std::function<T()> work) : ResourceOperation(frames), _work(std::move(work)) {}

    // The result of a completed request; rethrows the error of a failed one; an
    // InvalidOperationException while it is still in flight.
    const T& Result() const {
        if (!isDone()) throw InvalidOperationException("The resource request has not completed yet.");
        if (error()) std::rethrow_exception(error());
        return _result;
    }

protected:
    void Run() override {
        auto work = std::move(_work);
        _work = nullptr;
        _result = work();
    }

private:
    std::function<T()> _work;
    T _result{};
};

} // namespace engine
