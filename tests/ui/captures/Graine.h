#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include <nlohmann/json.hpp>

class ServeurLocal;

// The demo company of the local company server as a user finds it after some months of work: sales on the last
// days and in earlier months (some on credit, one in dollars), purchases with a debt, production batches in each
// state, a customer payment, customers and suppliers with long names. Made once per process: the server keeps
// running for every case, and each case starts from a copy of the database a first synchronisation left.
class Graine final
{
public:
    static Graine &instance();

    [[nodiscard]] ServeurLocal &serveur() const;
    // The login answer of the demo owner (token, prefix, user and company maps).
    [[nodiscard]] const nlohmann::ordered_json &connexion() const;
    // Copies the synchronised database to `chemin`, which must not be open yet.
    void copierBase(const QString &chemin) const;
    // The instant every case starts at: the fake clock's origin, just after the morning's sales.
    [[nodiscard]] static QDateTime maintenant();

    // Ids of what the seed made, for the screens that show one record.
    QString lotPrevu;
    QString lotEnCours;
    QString lotClos;
    QString numeroVenteCredit; // a sale on credit with a deposit, to the customer with a long name
    QString clientLongNom;
    // A supplier's name of 60 characters, the longest a user is likely to type.
    static constexpr const char *fournisseurLongNom = "Établissements Tshibangu et Fils, dépôt central de Kisangani";

    Graine(const Graine &) = delete;
    Graine &operator=(const Graine &) = delete;
    ~Graine();

private:
    Graine();
    void semer();

    std::unique_ptr<ServeurLocal> m_serveur;
    QTemporaryDir m_dossier;
    nlohmann::ordered_json m_connexion;
};
