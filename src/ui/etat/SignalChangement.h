#pragma once

#include <QObject>

// The change signal of a provider; providers are templates, so the signal lives in this plain base.
class SignalChangement : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignalChangement)

public:
    explicit SignalChangement(QObject *parent = nullptr);
    ~SignalChangement() override;

Q_SIGNALS:
    void change();
};
