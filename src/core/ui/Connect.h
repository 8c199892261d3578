#pragma once
// Guarded connections: no exception ever crosses Qt code.
//
//     ui::connect(button, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
//     ui::connect(edit, &QLineEdit::textChanged, this, &MyForm::nameChanged);
//
// The slot (a callable, or a member function of the receiver) runs inside err::guard, so a
// failure in it goes to the central error handler and its answer is carried out there. Like
// Qt's own connect, the slot may take fewer arguments than the signal offers (the first ones).
// singleShot and post run a callable later, guarded as well.

#include "core/err/Guard.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace corv::ui {

namespace detail {

template <class Fn, class Tuple, class Seq>
struct InvocablePrefix;
template <class Fn, class Tuple, size_t... I>
struct InvocablePrefix<Fn, Tuple, std::index_sequence<I...>>
    : std::is_invocable<Fn&, std::tuple_element_t<I, Tuple>...> {};

template <class Fn, class Tuple, size_t... I>
void callWith(Fn& fn, Tuple& args, std::index_sequence<I...>)
{
    std::invoke(fn, std::get<I>(args)...);
}

// Calls fn with the longest prefix of args it accepts.
template <size_t N, class Fn, class Tuple>
void callPrefix(Fn& fn, Tuple& args)
{
    if constexpr (InvocablePrefix<Fn, Tuple, std::make_index_sequence<N>>::value) {
        callWith(fn, args, std::make_index_sequence<N>());
    } else {
        static_assert(N > 0, "the slot cannot be called with the signal's arguments");
        if constexpr (N > 0)
            callPrefix<N - 1>(fn, args);
    }
}

template <class List>
struct GuardedSlot;
template <class... Args>
struct GuardedSlot<QtPrivate::List<Args...>> {
    template <class Fn>
    static auto make(Fn fn)
    {
        return [fn = std::move(fn)](Args... args) mutable {
            std::tuple<Args&...> refs(args...);
            err::guard([&] { callPrefix<sizeof...(Args)>(fn, refs); });
        };
    }
};

template <class Receiver, class Slot>
auto bindSlot(Receiver* receiver, Slot slot)
{
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        return [receiver, slot](auto&&... args) -> decltype(std::invoke(slot, receiver, std::forward<decltype(args)>(args)...)) {
            return std::invoke(slot, receiver, std::forward<decltype(args)>(args)...);
        };
    } else {
        return slot;
    }
}

} // namespace detail

template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connect(const Sender* sender, Signal signal, const Receiver* receiver, Slot slot,
                                Qt::ConnectionType type = Qt::AutoConnection)
{
    using Args = typename QtPrivate::FunctionPointer<Signal>::Arguments;
    auto bound = detail::bindSlot(const_cast<Receiver*>(receiver), std::move(slot));
    return QObject::connect(sender, signal, receiver, detail::GuardedSlot<Args>::make(std::move(bound)),
                            type);
}

// The sender is the context: the connection ends with it.
template <class Sender, class Signal, class Slot>
QMetaObject::Connection connect(const Sender* sender, Signal signal, Slot slot)
{
    static_assert(!std::is_member_function_pointer_v<Slot>, "a member slot needs its receiver");
    return connect(sender, signal, sender, std::move(slot));
}

// Runs fn once after ms milliseconds, guarded, unless context is destroyed first.
template <class Fn>
void singleShot(int ms, const QObject* context, Fn fn)
{
    QTimer::singleShot(ms, context, [fn = std::move(fn)]() mutable { err::guard(fn); });
}

// Runs fn from the event loop (a posted call), guarded, unless context is destroyed first.
template <class Fn>
void post(QObject* context, Fn fn)
{
    QMetaObject::invokeMethod(
        context, [fn = std::move(fn)]() mutable { err::guard(fn); }, Qt::QueuedConnection);
}

} // namespace corv::ui
