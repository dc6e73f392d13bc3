/*
 * Turns optional JSON texts from the settings into typed values, and picks the current agency from
 * the list so read. Each reader handles the absent row first, then parses, checks the shape and
 * converts. One bad element in a list rejects the whole list, so callers get no partial result.
 */
#include "donnees/base/LecturesMeta.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace
{

// Replaces the JSON library's exceptions with the std::runtime_error that the readers throw for a
// wrong shape.
nlohmann::ordered_json decoder(const QString &texte)
{
    try {
        return nlohmann::ordered_json::parse(texte.toStdString());
    } catch (const nlohmann::json::exception &) {
        throw std::runtime_error("Réglage illisible.");
    }
}

// An absent key and a value that is not text fail alike, and the message names the key. An empty
// text is accepted.
QString texteExige(const nlohmann::ordered_json &objet, const char *cle)
{
    const auto it = objet.find(cle);
    if (it == objet.end() || !it->is_string())
        throw std::runtime_error(std::string("Réglage sans texte « ") + cle + " ».");
    return QString::fromStdString(it->get<std::string>());
}

}

QSet<QString> lireDroits(const std::optional<QString> &ligne)
{
    if (!ligne)
        return {};
    const auto liste = decoder(*ligne);
    if (!liste.is_array())
        throw std::runtime_error("Droits illisibles.");
    QSet<QString> droits;
    for (const auto &droit : liste) {
        if (!droit.is_string())
            throw std::runtime_error("Droits illisibles.");
        droits.insert(QString::fromStdString(droit.get<std::string>()));
    }
    return droits;
}

std::optional<TauxLocal> lireTaux(const std::optional<QString> &ligne)
{
    if (!ligne)
        return std::nullopt;
    const auto objet = decoder(*ligne);
    if (!objet.is_object())
        throw std::runtime_error("Taux illisible.");
    const QString base = texteExige(objet, "devise_base");
    const QString cotee = texteExige(objet, "devise_cotee");
    const auto valeur = objet.find("taux");
    if (valeur == objet.end() || !(valeur->is_string() || valeur->is_number()))
        throw std::runtime_error("Taux illisible.");
    // A text is taken without its JSON quotes, which dump would keep. A number is turned back into
    // text, so "655.957" and 655.957 both reach Decimal::lire as 655.957.
    const QString forme = QString::fromStdString(valeur->is_string() ? valeur->get<std::string>() : valeur->dump());
    const std::optional<Decimal> taux = Decimal::lire(forme);
    if (!taux)
        throw std::runtime_error("Taux illisible.");
    std::optional<QDateTime> saisiLe;
    // The entry time is optional: when it is missing, not text or not a valid ISO date, the rate
    // is still returned with an empty saisiLe.
    if (const auto saisi = objet.find("saisi_le"); saisi != objet.end() && saisi->is_string()) {
        const QDateTime lu =
            QDateTime::fromString(QString::fromStdString(saisi->get<std::string>()), Qt::ISODateWithMs);
        if (lu.isValid())
            saisiLe = lu.toLocalTime();
    }
    return TauxLocal{ saisiLe, Taux(base, cotee, *taux) };
}

QList<AgenceResumee> lireAgences(const std::optional<QString> &ligne)
{
    if (!ligne)
        return {};
    const auto liste = decoder(*ligne);
    if (!liste.is_array())
        throw std::runtime_error("Agences illisibles.");
    QList<AgenceResumee> agences;
    for (const auto &agence : liste) {
        if (!agence.is_object())
            throw std::runtime_error("Agences illisibles.");
        agences.append({ texteExige(agence, "id"), texteExige(agence, "nom") });
    }
    return agences;
}

// With agencies A and B, a stored B is kept, while a stored C or no stored value gives A. An empty
// list gives none even when an id is stored.
std::optional<QString> choisirAgenceCourante(const QList<AgenceResumee> &agences, const std::optional<QString> &stockee)
{
    if (stockee) {
        for (const auto &agence : agences) {
            if (agence.id == *stockee)
                return stockee;
        }
    }
    if (agences.isEmpty())
        return std::nullopt;
    return agences.first().id;
}
