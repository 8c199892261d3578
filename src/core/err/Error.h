#pragma once
// Run-time errors.
//
// A failure is `err::raise(number, description)`: it throws a RuntimeError carrying the error
// number and description of the original run time (5 "Invalid procedure call or argument",
// 6 "Overflow", ...). An empty description takes the standard text of the number.

#include <QString>

#include <exception>
#include <string>

namespace corv::err {

class RuntimeError : public std::exception {
public:
    RuntimeError(long number, QString description, QString source = {});

    long number() const { return number_; }
    const QString& description() const { return description_; }
    // The module/procedure that raised it, when known ("Module.Procedure").
    const QString& source() const { return source_; }
    void setSource(const QString& source) { source_ = source; }

    const char* what() const noexcept override { return what_.c_str(); }

private:
    long number_;
    QString description_;
    QString source_;
    std::string what_;
};

// The run time's own text for an error number ("Overflow" for 6); "Application-defined or
// object-defined error" for numbers it has no text for.
QString standardDescription(long number);

[[noreturn]] void raise(long number, const QString& description = {});

} // namespace corv::err
