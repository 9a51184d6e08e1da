#pragma once
#include <QString>
#include <stdexcept>

namespace host {

// A refusal or failure with a number and a Norwegian description, as the
// host's run-time errors carry them. Number 800 is the component's refusal.
class Error : public std::runtime_error {
public:
    Error(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    explicit Error(const QString& description) : Error(800, description) {}
    int number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// The description of any error: a host error's own text, else its what().
inline QString describe(const std::exception& e)
{
    const auto* error = dynamic_cast<const Error*>(&e);
    return error ? error->description() : QString::fromUtf8(e.what());
}

// A host error's number, 0 for any other error.
inline int errorNumber(const std::exception& e)
{
    const auto* error = dynamic_cast<const Error*>(&e);
    return error ? error->number() : 0;
}

} // namespace host
