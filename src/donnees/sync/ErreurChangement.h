#pragma once

#include <QString>
#include <stdexcept>

// A pulled change that cannot be applied. The engine rolls that change back alone, logs it and goes on with the
// page; the message ends up in the log line, so it names the key at fault.
class ErreurChangement final : public std::runtime_error
{
public:
    explicit ErreurChangement(const QString &message);
};
