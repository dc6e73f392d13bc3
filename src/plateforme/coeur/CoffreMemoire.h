#pragma once

#include <QMap>
#include <QSet>
#include <QStringList>

#include "plateforme/coeur/CoffreSecurise.h"

// In-memory vault for tests: keeps a journal of its operations ("lire:cle", "ecrire:cle", "supprimer:cle") and can
// be told to fail an operation on a key.
class CoffreMemoire final : public CoffreSecurise
{
public:
    CoffreMemoire();
    ~CoffreMemoire() override;
    Q_DISABLE_COPY_MOVE(CoffreMemoire)

    [[nodiscard]] QCoro::Task<std::optional<QString>> lire(QString cle) override;
    QCoro::Task<> ecrire(QString cle, QString valeur) override;
    QCoro::Task<> supprimer(QString cle) override;

    // Direct access, without journal, for preparing and checking a test.
    [[nodiscard]] const QMap<QString, QString> &valeurs() const;
    void poser(const QString &cle, const QString &valeur);
    [[nodiscard]] const QStringList &journal() const;
    void viderJournal();
    // "lire:cle", "ecrire:cle" or "supprimer:cle": that operation throws ErreurCoffre until retirerEchec.
    void echouerSur(const QString &operation);
    void retirerEchec(const QString &operation);

private:
    void verifier(const QString &operation) const;

    QMap<QString, QString> m_valeurs;
    QStringList m_journal;
    QSet<QString> m_echecs;
};
