/*
 * Replaces the share sheet with a list of calls and a switch for failure. The folder is neither
 * created nor checked here, so it must exist before partagerFichier() runs.
 */
#pragma once

#include <QStringList>

#include "plateforme/gui/Partage.h"

// Records each share; writes into the folder a test gives.
class PartageFactice final : public Partage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartageFactice)

public:
    explicit PartageFactice(QString dossier, QObject *parent = nullptr);
    ~PartageFactice() override;

    struct Appel {
        QString chemin;
        QString mime;
        QString sujet;
    };

    QCoro::Task<void> partager(QString chemin, QString mime, QString sujet) override;
    [[nodiscard]] QString dossierTemporaire() const override;
    [[nodiscard]] const QList<Appel> &appels() const;
    // Stays in force for every following share until called with false.
    void echouerAuProchain(bool echouer);

private:
    QString m_dossier;
    QList<Appel> m_appels;
    bool m_echouer = false;
};
