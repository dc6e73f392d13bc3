#pragma once

#include "plateforme/gui/Partage.h"

// A desktop has no share sheet: the file is opened with the application the system associates with it.
class PartageBureau final : public Partage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartageBureau)

public:
    explicit PartageBureau(QObject *parent = nullptr);
    ~PartageBureau() override;

    QCoro::Task<void> partager(QString chemin, QString mime, QString sujet) override;
};
