#pragma once

#include <string>
#include <tuple>
#include <type_traits>

// A custom event's name together with the type of what it carries, so that a sender and its
// listeners cannot disagree on the payload. Declared once per event in core/EventNames.h; sent
// and listened to through custom::send, custom::listen and custom::Event::addListener
// (core/Event.h), which hold the one cast between the engine's untyped payload and the declared
// type.
//
// Payload kinds:
// - EventName<>: the event carries nothing; listeners take no argument.
// - EventName<T> for a value type T (int, float, std::string, VariantMap, Vec2, ...): the event
//   carries a pointer to the sender's value, valid during the dispatch; listeners take T (by value
//   or const reference) and copy what they keep.
// - EventName<T*>: the event carries the pointer itself, which may be null (a unit that sends
//   itself, or a value that is there only sometimes: `const int*`); listeners take T*.

namespace custom {

template <class Payload = void>
class EventName {
  public:
    using PayloadType = Payload;

    constexpr explicit EventName(const char* text) : text_(text) {}

    constexpr const char* text() const { return text_; }
    // The bare text, for code that handles names as texts (records, logs, the engine's own
    // dispatcher calls); sending and listening go through the typed helpers.
    constexpr operator const char*() const { return text_; }
    operator std::string() const { return text_; }

  private:
    const char* text_;
};

namespace event_detail {

// How a payload travels as the engine's void*.
template <class P>
struct Wire {
    using Arg = const P&;
    static void* pack(const P& value) { return const_cast<P*>(&value); }
    // A missing payload is never delivered as a value.
    static bool present(void* data) { return data != nullptr; }
    static const P& unpack(void* data) { return *static_cast<const P*>(data); }
};

template <class P>
struct Wire<P*> {
    using Arg = P*;
    static void* pack(P* pointer) { return const_cast<std::remove_const_t<P>*>(pointer); }
    static bool present(void*) { return true; }
    static P* unpack(void* data) { return static_cast<P*>(data); }
};

// The parameter list of a callable with one non-template call operator or a function pointer;
// `known` is false for generic lambdas.
template <class... A>
struct Params {
    static constexpr bool known = true;
    static constexpr int count = sizeof...(A);
    using First = std::tuple_element_t<0, std::tuple<A..., void>>;
};

template <class M>
struct MemberParams;
template <class R, class C, class... A>
struct MemberParams<R (C::*)(A...)> : Params<A...> {};
template <class R, class C, class... A>
struct MemberParams<R (C::*)(A...) const> : Params<A...> {};
template <class R, class C, class... A>
struct MemberParams<R (C::*)(A...) noexcept> : Params<A...> {};
template <class R, class C, class... A>
struct MemberParams<R (C::*)(A...) const noexcept> : Params<A...> {};

template <class F, class = void>
struct CallableParams {
    static constexpr bool known = false;
};
template <class F>
struct CallableParams<F, std::void_t<decltype(&F::operator())>>
    : MemberParams<decltype(&F::operator())> {};
template <class R, class... A>
struct CallableParams<R (*)(A...), void> : Params<A...> {};

template <class P, class F>
constexpr bool listensTo() {
    if constexpr (std::is_void_v<P>) {
        return std::is_invocable_v<F&>;
    } else if constexpr (!std::is_invocable_v<F&, typename Wire<P>::Arg>) {
        return false;
    } else if constexpr (CallableParams<F>::known) {
        // Exactly the declared type: no conversion (an int payload read as a float, a unit as
        // its base) slips through.
        using First = typename CallableParams<F>::First;
        return CallableParams<F>::count == 1 &&
               std::is_same_v<std::remove_cv_t<std::remove_reference_t<First>>, P>;
    } else {
        return true;
    }
}

}  // namespace event_detail

// Whether a callable F can listen to an event carrying P: no parameter for EventName<>, else one
// parameter of exactly the payload type (by value or reference).
template <class P, class F>
inline constexpr bool isListenerOf = event_detail::listensTo<P, std::decay_t<F>>();

}  // namespace custom
