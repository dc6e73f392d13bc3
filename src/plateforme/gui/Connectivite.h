#pragma once

#include <QObject>
#include <QString>

// The platform's connectivity monitor: a first report, then one per change. UI thread.
class Connectivite : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Connectivite)

public:
    explicit Connectivite(QObject *parent = nullptr);
    ~Connectivite() override;

    // Starts watching; the first report (or failure) follows, possibly at once.
    virtual void demarrer() = 0;

Q_SIGNALS:
    // True when at least one connection kind other than none is reported.
    void rapport(bool connecte);
    void echec(const QString &message);
};
