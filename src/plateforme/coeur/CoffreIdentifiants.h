#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "plateforme/coeur/CoffreSecurise.h"

// A store of named secrets of bounded size, kept per user by the system (Windows' Credential Manager).
// Seam for tests; every call is synchronous and quick (no user prompt).
class MagasinIdentifiants
{
public:
    enum class Issue { Fait, Absent, Echec };
    struct Lecture {
        Issue issue = Issue::Absent;
        QByteArray octets;
        QString erreur; // the system's message when it failed
    };
    struct Resultat {
        Issue issue = Issue::Fait;
        QString erreur;
    };

    // The system's limit of one secret (CRED_MAX_CREDENTIAL_BLOB_SIZE).
    static constexpr qsizetype tailleMaximale = 5 * 512;

    virtual ~MagasinIdentifiants() = default;
    virtual Lecture lire(const QString &cible) = 0;
    virtual Resultat ecrire(const QString &cible, const QByteArray &octets) = 0;
    virtual Resultat supprimer(const QString &cible) = 0;
};

// The vault over such a store. The value, in UTF-8, can be longer than one secret (the company map can be): it is
// kept in pieces. "<service>/<key>" holds the piece count, the pieces' generation (0 or 1), a line feed and the
// first piece; "<service>/<key>#<generation>.<n>" holds piece n from 2 on. The value is never part of an error text.
class CoffreIdentifiants final : public CoffreSecurise
{
public:
    CoffreIdentifiants(QString service, std::unique_ptr<MagasinIdentifiants> magasin);
    ~CoffreIdentifiants() override;
    Q_DISABLE_COPY_MOVE(CoffreIdentifiants)

    [[nodiscard]] QCoro::Task<std::optional<QString>> lire(QString cle) override;
    QCoro::Task<> ecrire(QString cle, QString valeur) override;
    QCoro::Task<> supprimer(QString cle) override;

    // Bytes of the value in one piece.
    static constexpr qsizetype taillePiece = 2048;

private:
    [[nodiscard]] std::optional<QString> lireMaintenant(const QString &cle);
    void ecrireMaintenant(const QString &cle, const QString &valeur);
    void supprimerMaintenant(const QString &cle);
    // The name of one secret: the first piece has the key's own name, the others their generation and number.
    [[nodiscard]] QString cible(const QString &cle, int generation, int piece) const;
    struct Stocke {
        int pieces = 0; // 0: no entry
        int generation = 0;
    };
    [[nodiscard]] Stocke stocke(const QString &cle, const QString &operation);

    QString m_service;
    std::unique_ptr<MagasinIdentifiants> m_magasin;
};
