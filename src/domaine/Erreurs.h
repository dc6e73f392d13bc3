#pragma once

#include <QString>
#include <stdexcept>

// Broken business or local-write rules. what() holds the French sentence in UTF-8; message() gives it back as shown
// to the user. Thrown from any thread; callers catch them at the edge of a user action.
class ErreurArgument : public std::invalid_argument
{
public:
    explicit ErreurArgument(const QString &message);
    [[nodiscard]] QString message() const;
};

class ErreurEtat : public std::logic_error
{
public:
    explicit ErreurEtat(const QString &message);
    [[nodiscard]] QString message() const;
};
