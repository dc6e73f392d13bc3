/*
 * Keeps the device's login in memory and mirrors it in the secure storage, along with a device id
 * and a PIN record. charger fills the memory at start, ouvrir replaces it from a server answer,
 * the two mettreAJour methods merge values into one map, and fermer clears both sides. The plain
 * getters answer from memory, so they hold nothing until charger or ouvrir has finished. The PIN
 * is not kept in memory: it is read from the storage at each check. The lock depends on the last
 * noted activity alone, not on the login.
 */
#include "Session.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QUuid>
#include <array>
#include <stdexcept>

#include "plateforme/coeur/CoffreSecurise.h"

namespace
{

const QString cleAppareil = QStringLiteral("appareil_uid");
const QString cleCode = QStringLiteral("code");
const QString cleJeton = QStringLiteral("jeton");
const QString clePrefixe = QStringLiteral("prefixe");
const QString cleUtilisateur = QStringLiteral("utilisateur");
const QString cleEntreprise = QStringLiteral("entreprise");
const QString clePin = QStringLiteral("pin");

// The PIN record holds the salt and the key but none of these numbers, so changing one makes
// verifierPin reject the PINs already stored.
constexpr int iterationsPin = 10'000;
constexpr int longueurSel = 16;
constexpr int longueurCle = 32;

QString _texteJson(const nlohmann::ordered_json &carte)
{
    return QString::fromStdString(carte.dump());
}

// A stored map that does not decode as an object must not stop the start: it loads as empty.
nlohmann::ordered_json _carte(const std::optional<QString> &texte)
{
    if (!texte)
        return nlohmann::ordered_json::object();
    auto carte = nlohmann::ordered_json::parse(texte->toStdString(), nullptr, false);
    if (!carte.is_object())
        return nlohmann::ordered_json::object();
    return carte;
}

std::optional<QByteArray> _base64Strict(const QString &texte)
{
    auto resultat = QByteArray::fromBase64Encoding(texte.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Encoding the result again must give the same text, so each byte string has one accepted
    // spelling: "QR==" would stand for "A", whose own encoding is "QQ==", and is refused.
    if (!resultat || resultat.decoded.toBase64() != texte.toLatin1())
        return std::nullopt;
    return std::move(resultat.decoded);
}

QByteArray _empreinte(const QString &pin, const QByteArray &sel)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, pin.toUtf8(), sel, iterationsPin, longueurCle);
}

bool _egauxTempsConstant(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the whole length with no early exit, so the time taken does
    // not tell how many leading bytes were right. Only a difference in length returns at once.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QString _texteObligatoire(const nlohmann::ordered_json &reponse, const char *cle)
{
    const auto trouve = reponse.find(cle);
    if (trouve == reponse.end() || !trouve->is_string())
        throw std::invalid_argument(std::string("Réponse de connexion sans texte « ") + cle + " ».");
    return QString::fromStdString(trouve->get<std::string>());
}

nlohmann::ordered_json _objetObligatoire(const nlohmann::ordered_json &reponse, const char *cle)
{
    const auto trouve = reponse.find(cle);
    if (trouve == reponse.end() || !trouve->is_object())
        throw std::invalid_argument(std::string("Réponse de connexion sans objet « ") + cle + " ».");
    return *trouve;
}

}

Session::Session(CoffreSecurise &coffre, const Horloge &horloge)
    : m_coffre(coffre)
    , m_horloge(horloge)
{
}

Session::~Session() = default;

CoffreSecurise &Session::coffre() const
{
    return m_coffre;
}

const QString &Session::appareilUid() const
{
    return m_appareilUid;
}

const std::optional<QString> &Session::code() const
{
    return m_code;
}

const std::optional<QString> &Session::jeton() const
{
    return m_jeton;
}

const std::optional<QString> &Session::prefixe() const
{
    return m_prefixe;
}

const nlohmann::ordered_json &Session::utilisateur() const
{
    return m_utilisateur;
}

const nlohmann::ordered_json &Session::entreprise() const
{
    return m_entreprise;
}

namespace
{

// Missing, not a text and empty all give none. devisePrincipale turns that none into an empty
// string, which the free function of the same name tests for.
std::optional<QString> texteNonVide(const nlohmann::ordered_json &objet, const char *cle)
{
    const auto it = objet.find(cle);
    if (it == objet.end() || !it->is_string() || it->get_ref<const std::string &>().empty())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

}

QString Session::devisePrincipale() const
{
    return texteNonVide(m_entreprise, "devise_principale").value_or(QString());
}

std::optional<QString> Session::deviseSecondaire() const
{
    return texteNonVide(m_entreprise, "devise_secondaire");
}

std::optional<std::chrono::steady_clock::time_point> Session::derniereActivite() const
{
    return m_derniereActivite;
}

bool Session::estOuverte() const
{
    return m_jeton.has_value() && m_code.has_value();
}

QCoro::Task<> Session::charger()
{
    std::optional<QString> uid = co_await m_coffre.lire(cleAppareil);
    // First start on this storage: the id is written before it is kept in memory. fermer leaves it
    // alone, so it stays the same from one login to the next.
    if (!uid) {
        uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        co_await m_coffre.ecrire(cleAppareil, *uid);
    }
    m_appareilUid = *uid;
    m_code = co_await m_coffre.lire(cleCode);
    m_jeton = co_await m_coffre.lire(cleJeton);
    m_prefixe = co_await m_coffre.lire(clePrefixe);
    m_utilisateur = _carte(co_await m_coffre.lire(cleUtilisateur));
    m_entreprise = _carte(co_await m_coffre.lire(cleEntreprise));
}

QCoro::Task<> Session::ouvrir(QString code, nlohmann::ordered_json reponse)
{
    // Everything is checked before the first write, so a bad answer leaves the storage untouched.
    if (!reponse.is_object())
        throw std::invalid_argument("Réponse de connexion invalide.");
    const QString jeton = _texteObligatoire(reponse, "token");
    const QString prefixe = _texteObligatoire(reponse, "prefixe");
    const nlohmann::ordered_json utilisateur = _objetObligatoire(reponse, "utilisateur");
    const nlohmann::ordered_json entreprise = _objetObligatoire(reponse, "entreprise");

    // What each key held before, to put it back when a later write fails.
    const bool etaitOuverte = estOuverte();
    // Same order as nouveaux below, since one index walks both lists. While no session is open the
    // maps count as absent, so undoing deletes their keys and does not write an empty object.
    const QList<std::pair<QString, std::optional<QString>>> avant{
        { cleCode, m_code },
        { cleJeton, m_jeton },
        { clePrefixe, m_prefixe },
        { cleUtilisateur, etaitOuverte ? std::optional(_texteJson(m_utilisateur)) : std::nullopt },
        { cleEntreprise, etaitOuverte ? std::optional(_texteJson(m_entreprise)) : std::nullopt },
    };
    const QList<QString> nouveaux{ code, jeton, prefixe, _texteJson(utilisateur), _texteJson(entreprise) };

    qsizetype ecrits = 0;
    std::exception_ptr echec;
    try {
        for (; ecrits < nouveaux.size(); ++ecrits)
            co_await m_coffre.ecrire(avant[ecrits].first, nouveaux[ecrits]);
    } catch (...) {
        // co_await is not allowed inside a catch block, so the exception is kept here and the
        // undoing happens after it.
        echec = std::current_exception();
    }
    // Example: when writing the prefix fails, ecrits is 2, and entries 2, 1 and 0 are put back in
    // that order. Each one has its own try, so a failed undo does not stop the others.
    if (echec) {
        // A failed write may have stored its value too: undo it as well.
        for (qsizetype i = std::min(ecrits, nouveaux.size() - 1); i >= 0; --i) {
            try {
                if (avant[i].second)
                    co_await m_coffre.ecrire(avant[i].first, *avant[i].second);
                else
                    co_await m_coffre.supprimer(avant[i].first);
            } catch (...) {
                // The original failure is the one to report.
            }
        }
        std::rethrow_exception(echec);
    }

    // Reached only when all five writes succeeded; until here the memory still shows the former
    // session.
    m_code = std::move(code);
    m_jeton = jeton;
    m_prefixe = prefixe;
    m_utilisateur = utilisateur;
    m_entreprise = entreprise;
}

QCoro::Task<> Session::fermer()
{
    // Storage first: if a deletion throws, the memory below stays as it was. The PIN goes with the
    // login.
    for (const QString &cle : { cleCode, cleJeton, clePrefixe, cleUtilisateur, cleEntreprise, clePin })
        co_await m_coffre.supprimer(cle);
    m_prefixe.reset();
    m_jeton.reset();
    m_code.reset();
    m_utilisateur = nlohmann::ordered_json::object();
    m_entreprise = nlohmann::ordered_json::object();
}

QCoro::Task<> Session::mettreAJourEntreprise(nlohmann::ordered_json valeurs)
{
    co_await mettreAJourCarte(cleEntreprise, std::move(valeurs));
}

QCoro::Task<> Session::mettreAJourUtilisateur(nlohmann::ordered_json valeurs)
{
    co_await mettreAJourCarte(cleUtilisateur, std::move(valeurs));
}

QCoro::Task<> Session::mettreAJourCarte(QString cle, nlohmann::ordered_json valeurs)
{
    if (!valeurs.is_object())
        throw std::invalid_argument("Les valeurs à fusionner doivent former un objet.");
    // Any key other than cleEntreprise selects the user map, so callers must pass one of those two
    // keys.
    nlohmann::ordered_json &carte = cle == cleEntreprise ? m_entreprise : m_utilisateur;
    // Merges the top level only: {"a":1,"b":{"c":2}} with {"b":{"d":3}} gives {"a":1,"b":{"d":3}}.
    // A null is stored as null and does not remove its key.
    nlohmann::ordered_json copie = carte;
    for (auto it = valeurs.begin(); it != valeurs.end(); ++it)
        copie[it.key()] = it.value();
    carte = copie;
    co_await m_coffre.ecrire(cle, _texteJson(copie));
}

QCoro::Task<bool> Session::aUnPin() const
{
    co_return (co_await m_coffre.lire(clePin)).has_value();
}

bool Session::uneSeuleDevise() const
{
    const auto trouve = m_entreprise.find("devise_secondaire");
    return trouve == m_entreprise.end() || trouve->is_null();
}

QCoro::Task<> Session::definirPin(QString pin)
{
    // Four 32-bit numbers make the 16 bytes of salt, so longueurSel has to stay a multiple of 4.
    std::array<quint32, longueurSel / 4> aleas{};
    QRandomGenerator::system()->fillRange(aleas.data(), aleas.size());
    const QByteArray sel(reinterpret_cast<const char *>(aleas.data()), longueurSel);
    const QString texteSel = QString::fromLatin1(sel.toBase64());
    const QString texteCle = QString::fromLatin1(_empreinte(pin, sel).toBase64());
    // The record is salt, colon, key: 24 + 1 + 44 = 69 characters. Base64 has no colon, so
    // verifierPin can split at the first one.
    co_await m_coffre.ecrire(clePin, texteSel + u':' + texteCle);
}

QCoro::Task<bool> Session::verifierPin(QString pin) const
{
    const std::optional<QString> enregistrement = co_await m_coffre.lire(clePin);
    if (!enregistrement)
        co_return false;
    const qsizetype deuxPoints = enregistrement->indexOf(u':');
    if (deuxPoints < 0)
        co_return false;
    // A record of another shape verifies nothing: no PIN may open it.
    const std::optional<QByteArray> sel = _base64Strict(enregistrement->left(deuxPoints));
    const std::optional<QByteArray> cle = _base64Strict(enregistrement->mid(deuxPoints + 1));
    if (!sel || !cle || sel->size() != longueurSel || cle->size() != longueurCle)
        co_return false;
    co_return _egauxTempsConstant(_empreinte(pin, *sel), *cle);
}

void Session::noterActivite()
{
    m_derniereActivite = m_horloge.monotone();
}

bool Session::doitDeverrouiller() const
{
    // With no activity noted yet, as after a start, the answer is yes. Reaching the delay exactly
    // counts as expired. The monotonic clock keeps a change of the system time from moving the
    // limit.
    return !m_derniereActivite || m_horloge.monotone() - *m_derniereActivite >= delaiVerrou;
}
