#include "core/err/Guard.h"

#include "core/AppContext.h"

#include <QDebug>

#include <new>
#include <stdexcept>

namespace corv::err {

ErrObject& Err()
{
    return AppContext::current().state<ErrObject>();
}

namespace {

struct Classified {
    long number;
    QString description;
    QString source;
    std::shared_ptr<const ErrorFacts> facts;
};

QString textOf(const char* what)
{
    return QString::fromLocal8Bit(what ? what : "");
}

// Turns the exception in flight into a run-time error: our own errors keep their number; the
// standard library's failures map to the nearest run-time error.
Classified classifyCurrentException()
{
    try {
        throw;
    } catch (const RuntimeError& e) {
        return {e.number(), e.description(), e.source(), e.facts()};
    } catch (const std::bad_alloc&) {
        return {7, standardDescription(7), {}, nullptr};
    } catch (const std::out_of_range& e) {
        return {9, textOf(e.what()), {}, nullptr};
    } catch (const std::overflow_error& e) {
        return {6, textOf(e.what()), {}, nullptr};
    } catch (const std::invalid_argument& e) {
        return {5, textOf(e.what()), {}, nullptr};
    } catch (const std::domain_error& e) {
        return {5, textOf(e.what()), {}, nullptr};
    } catch (const std::exception& e) {
        return {51, textOf(e.what()), {}, nullptr};
    } catch (...) {
        return {51, standardDescription(51), {}, nullptr};
    }
}

} // namespace

ErrorFacts factsOfCurrentException()
{
    Classified c = classifyCurrentException();
    if (c.facts)
        return *c.facts;
    ErrorFacts f = currentFacts(c.number, c.description, c.source);
    return f;
}

namespace detail {

bool reportCurrentException() noexcept
{
    try {
        int answer = callCentralHandler(factsOfCurrentException());
        while (answer == code(Answer::Collect)) {
            // The report bundle was asked for: the collecting call.
            ErrorFacts collecting;
            collecting.number = kCollectingCall;
            answer = callCentralHandler(collecting);
        }
        if (answer == code(Answer::End))
            endProgram();
        return answer == code(Answer::Retry);
    } catch (...) {
        // The handler itself failed: nothing can be reported any more.
        qCritical("The error handler failed; the program ends.");
        endProgram();
    }
}

void recordCurrentException() noexcept
{
    try {
        Classified c = classifyCurrentException();
        ErrObject& e = Err();
        e.Number = c.number;
        e.Description = c.description;
        e.Source = c.source;
    } catch (...) {
        // Recording must never fail the region; the error is lost.
    }
}

} // namespace detail

} // namespace corv::err
