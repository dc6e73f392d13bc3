/*
 * Turns typed calls into HTTP requests and the server's answers into checked values. A public
 * method builds its address with url(), fills a request through the local helpers and awaits
 * appelObjet(), appelJson() or appel(). The first two rest on appel(), which adds the session's
 * headers, sends through the transport and throws for a status outside 200 to 299. The shared
 * Session supplies the company code, token and device id; connexion() opens it, and calls that
 * name no subdomain need its code.
 */
#include "ClientApi.h"

#include <QFile>
#include <stdexcept>

#include "config.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/api/FormulaireMultipart.h"
#include "donnees/api/TransportQt.h"
#include "donnees/session/Session.h"

using Json = nlohmann::ordered_json;

namespace
{

std::string _std(const QString &texte)
{
    return texte.toStdString();
}

// A JSON string comes out without its quotes and other values in their JSON spelling: "12" gives
// 12, the number 12.5 gives 12.5 and null gives the word null.
QString _q(const Json &valeur)
{
    return valeur.is_string() ? QString::fromStdString(valeur.get<std::string>())
                              : QString::fromStdString(valeur.dump());
}

QByteArray _corpsJson(const Json &corps)
{
    return QByteArray::fromStdString(corps.dump());
}

RequeteHttp _requete(QByteArray methode, QUrl url)
{
    RequeteHttp requete;
    requete.methode = std::move(methode);
    requete.url = std::move(url);
    return requete;
}

RequeteHttp _requeteJson(QByteArray methode, QUrl url, const Json &corps)
{
    RequeteHttp requete = _requete(std::move(methode), std::move(url));
    requete.poserEntete("Content-Type", "application/json");
    requete.corps = _corpsJson(corps);
    return requete;
}

// The content type is taken from the same form as the body, because it has to name the boundary
// that separates the body's parts.
RequeteHttp _requeteFormulaire(QUrl url, const FormulaireMultipart &formulaire)
{
    RequeteHttp requete = _requete("POST", std::move(url));
    requete.poserEntete("Content-Type", formulaire.typeContenu());
    requete.corps = formulaire.corps();
    return requete;
}

// Names and values fully percent-encoded: a "+" or "&" in a value must reach the server as itself.
void _ajouterRequete(QUrl &url, const QList<QPair<QString, QString>> &parametres)
{
    QByteArray requete;
    for (const auto &[nom, valeur] : parametres) {
        if (!requete.isEmpty())
            requete += '&';
        requete += QUrl::toPercentEncoding(nom) + '=' + QUrl::toPercentEncoding(valeur);
    }
    // The text is already percent-encoded; strict mode makes Qt take it as such instead of trying
    // to correct it.
    url.setQuery(QString::fromLatin1(requete), QUrl::StrictMode);
}

// A missing criterion adds no parameter at all. The movement type is not handled here: both
// callers put it in the list themselves.
void _ajouterFiltre(QList<QPair<QString, QString>> &parametres, const FiltreMouvements &filtre)
{
    if (filtre.articleId)
        parametres.append({ QStringLiteral("article_id"), *filtre.articleId });
    if (filtre.du)
        parametres.append({ QStringLiteral("du"), *filtre.du });
    if (filtre.au)
        parametres.append({ QStringLiteral("au"), *filtre.au });
}

// An id goes in as one percent-encoded path segment: a "/", "?" or "#" in it cannot change the address.
QString _segment(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// Reads the whole file into memory, since the form's body is a single byte array. An unreadable
// file throws here, before the request is sent.
QByteArray _lireFichier(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw std::runtime_error(_std(u"Fichier illisible : " + chemin + u" (" + fichier.errorString() + u")"));
    return fichier.readAll();
}

// Header values travel on one line: a value with a control character is not sent at all.
bool _valeurEnteteSure(const QByteArray &valeur)
{
    for (const char c : valeur) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters; the cast keeps accented text acceptable.
        const auto octet = static_cast<unsigned char>(c);
        if (octet < 0x20 || octet == 0x7f)
            return false;
    }
    return true;
}

// Parsing runs without exceptions. A body that is not JSON, such as an HTML error page, or that is
// not an object becomes an empty object, so the lookups in _leverErreur() simply find nothing.
Json _documentErreur(const QByteArray &corps)
{
    Json document = Json::parse(corps.constBegin(), corps.constEnd(), nullptr, false);
    if (!document.is_object())
        return Json::object();
    return document;
}

// A value of another type counts as missing, so callers have one case to handle instead of two.
std::optional<QString> _texte(const Json &document, const char *cle)
{
    const auto trouve = document.find(cle);
    if (trouve == document.end() || !trouve->is_string())
        return std::nullopt;
    return QString::fromStdString(trouve->get<std::string>());
}

Json _corpsNom(const QString &nom)
{
    Json corps = Json::object();
    corps["nom"] = _std(nom);
    return corps;
}

// Built outside the coroutine: GCC 12 rejects nested brace-initialised JSON inside a coroutine body.
Json _corpsConnexion(
    const QString &code, const QString &identifiant, const QString &motDePasse, const QString &appareil)
{
    Json appareilJson = Json::object();
    appareilJson["id"] = _std(appareil);
    appareilJson["nom"] = "Android";
    Json corps = Json::object();
    corps["code_entreprise"] = _std(code);
    corps["identifiant"] = _std(identifiant);
    corps["mot_de_passe"] = _std(motDePasse);
    corps["appareil"] = std::move(appareilJson);
    return corps;
}

// Picks the exception from the status together with the answer's code, most specific first. A 401
// with another code, or with none, matches no special case and ends as ErreurServeur.
[[noreturn]] void _leverErreur(const ReponseHttp &reponse)
{
    const Json document = _documentErreur(reponse.corps);
    const std::optional<QString> code = _texte(document, "code");
    const std::optional<QString> texte = _texte(document, "message");
    // Without a text from the server the status stands in: 502 gives "Erreur du serveur (502)."
    const QString message = texte.value_or(u"Erreur du serveur (" + QString::number(reponse.statut) + u").");
    const auto erreurs = document.find("errors");
    const bool erreursObjet = erreurs != document.end() && erreurs->is_object();

    if (reponse.statut == 401 && code == u"appareil_revoque")
        throw AppareilRevoque();
    // Receives the optional text and not `message`, so the exception can still tell that the
    // server sent none.
    if (reponse.statut == 403 && code == u"entreprise_suspendue")
        throw EntrepriseSuspendue(texte);
    if (reponse.statut == 403 && code == u"non_membre")
        throw NonMembre();
    if (reponse.statut == 422 && erreursObjet && erreurs->contains("identifiant"))
        throw ErreurIdentifiants(message);

    ChampsErreur champs;
    if (erreursObjet) {
        for (auto it = erreurs->begin(); it != erreurs->end(); ++it) {
            // Keeps the first message of each field: {"nom": ["a", "b"]} yields the pair nom and
            // a. A field whose value is not an array, or is an empty one, is skipped because it
            // has no first message.
            if (it.value().is_array() && !it.value().empty())
                champs.append({ QString::fromStdString(it.key()), _q(it.value().front()) });
        }
    }
    throw ErreurServeur(message, reponse.statut, std::move(champs));
}

Json _objet(Json valeur)
{
    if (!valeur.is_object())
        throw ErreurFormatReponse(QStringLiteral("Réponse inattendue du serveur : un objet était attendu."));
    return valeur;
}

// The returned reference points into `objet`, so the caller must keep the answer in a named
// variable for as long as it walks the array.
const Json &_tableau(const Json &objet, const char *cle)
{
    const auto trouve = objet.find(cle);
    if (trouve == objet.end() || !trouve->is_array())
        throw ErreurFormatReponse(u"Réponse inattendue du serveur : « " + QString::fromLatin1(cle) + u" » manque.");
    return *trouve;
}

QString _texteObligatoire(const Json &objet, const char *cle)
{
    const std::optional<QString> texte = _texte(objet, cle);
    if (!texte)
        throw ErreurFormatReponse(
            u"Réponse inattendue du serveur : « " + QString::fromLatin1(cle) + u" » n'est pas un texte.");
    return *texte;
}

}

// A null transport selects TransportQt. The session is held by reference and must outlive the
// client.
ClientApi::ClientApi(Session &session, std::unique_ptr<TransportHttp> transport)
    : m_session(session)
    , m_transport(transport ? std::move(transport) : std::make_unique<TransportQt>())
{
}

ClientApi::~ClientApi() = default;

QUrl ClientApi::url(
    const QString &chemin, const std::optional<QString> &sousDomaine, const std::optional<QString> &surDomaine) const
{
    // Guards the dereference of the session's code below. The callers here are coroutines, so the
    // exception reaches whoever awaits their task.
    if (!sousDomaine && !m_session.code())
        throw std::logic_error("Appel au serveur de l'entreprise sans session ouverte.");
    QUrl adresse = Config::adresseApi(sousDomaine ? *sousDomaine : *m_session.code(), surDomaine);
    // The path is read fully encoded and set back in strict mode, so an escape made by _segment()
    // survives: the id "a/b" stays the single segment "a%2Fb".
    adresse.setPath(adresse.path(QUrl::FullyEncoded) + u'/' + chemin, QUrl::StrictMode);
    return adresse;
}

void ClientApi::intercepter(RequeteHttp &requete) const
{
    requete.poserEntete("Accept", "application/json");
    // The token and the company code go together: if either is missing, as before a first login,
    // the request leaves without the three identity headers.
    if (m_session.jeton() && m_session.code()) {
        const QByteArray autorisation = "Bearer " + m_session.jeton()->toUtf8();
        if (_valeurEnteteSure(autorisation))
            requete.poserEntete("Authorization", autorisation);
        requete.poserEntete("X-Entreprise", m_session.code()->toUtf8());
        requete.poserEntete("X-Appareil", m_session.appareilUid().toUtf8());
    }
    // Qt's HTTP stack fills in the system's languages when no "Accept-Language" is set; "*" states no preference,
    // which is what sending none means, so the server answers in its own default language.
    QByteArray langue = "*";
    // The language comes from the session's user. If it is absent, not a text, or unfit for a
    // header line, "*" remains.
    const auto trouvee = m_session.utilisateur().find("langue");
    if (trouvee != m_session.utilisateur().end() && trouvee->is_string()) {
        const QByteArray valeur = QByteArray::fromStdString(trouvee->get<std::string>());
        if (_valeurEnteteSure(valeur))
            langue = valeur;
    }
    requete.poserEntete("Accept-Language", langue);
}

QCoro::Task<QByteArray> ClientApi::appel(RequeteHttp requete)
{
    intercepter(requete);
    const ReponseHttp reponse = co_await m_transport->envoyer(std::move(requete));
    // The whole 2xx range is success, so a 201 or a 204 passes. A redirect status that the
    // transport hands back counts as an error.
    if (reponse.statut < 200 || reponse.statut > 299)
        _leverErreur(reponse);
    co_return reponse.corps;
}

QCoro::Task<Json> ClientApi::appelJson(RequeteHttp requete)
{
    const QByteArray corps = co_await appel(std::move(requete));
    // An empty body, as with a 204, becomes JSON null. Callers of appelJson() can receive that
    // null, while appelObjet() refuses it.
    if (corps.isEmpty())
        co_return Json();
    Json valeur = Json::parse(corps.constBegin(), corps.constEnd(), nullptr, false);
    // A body that is not JSON is handed over as the text it is.
    if (valeur.is_discarded())
        co_return Json(corps.toStdString());
    co_return valeur;
}

// For endpoints whose answer must be an object: null, a list or plain text raises
// ErreurFormatReponse.
QCoro::Task<Json> ClientApi::appelObjet(RequeteHttp requete)
{
    co_return _objet(co_await appelJson(std::move(requete)));
}

QCoro::Task<Json> ClientApi::connexion(QString code, QString identifiant, QString motDePasse)
{
    const Json corps = _corpsConnexion(code, identifiant, motDePasse, m_session.appareilUid());
    // The code is passed explicitly as the subdomain, because the session may not hold one before
    // the login succeeds.
    Json reponse = co_await appelObjet(_requeteJson("POST", url(QStringLiteral("auth/connexion"), code), corps));
    // The session is opened from the answer before the answer is returned. A caller that then
    // gives up the login has to close it, as ServiceConnexion does.
    co_await m_session.ouvrir(code, reponse);
    co_return reponse;
}

QCoro::Task<Json> ClientApi::apparence(QString code)
{
    RequeteHttp requete = _requete("GET", url(QStringLiteral("apparence"), code));
    // Set by hand, because intercepter() adds the company header only when a session is open and
    // this call must also work before login.
    requete.poserEntete("X-Entreprise", code.toUtf8());
    co_return co_await appelObjet(std::move(requete));
}

QCoro::Task<Json> ClientApi::moi()
{
    co_return co_await appelObjet(_requete("GET", url(QStringLiteral("moi"))));
}

QCoro::Task<Json> ClientApi::supprimerCompte(QString motDePasse)
{
    const Json corps{ { "mot_de_passe", _std(motDePasse) } };
    co_return co_await appelJson(_requeteJson("POST", url(QStringLiteral("moi/suppression")), corps));
}

QCoro::Task<QList<ResultatOperation>> ClientApi::push(QList<OperationAEnvoyer> operations)
{
    Json liste = Json::array();
    for (const OperationAEnvoyer &operation : std::as_const(operations)) {
        // A braced list of pairs that start with a string becomes a JSON object, so each operation
        // is one object of the array. The creation time is converted to local time and written
        // with milliseconds and no zone, as in 2025-03-01T10:30:00.250.
        liste.push_back({
            { "id", _std(operation.id) },
            { "type", _std(operation.type) },
            { "payload", operation.payload },
            { "cree_le", _std(operation.creeLe.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))) },
        });
    }
    const Json corps{ { "operations", std::move(liste) } };
    const Json reponse = co_await appelObjet(_requeteJson("POST", url(QStringLiteral("sync/push")), corps));

    QList<ResultatOperation> resultats;
    // Results keep the answer's order and carry their own id; matching them to the operations sent
    // is left to the caller. One malformed element makes the whole call throw, so no partial list
    // is returned.
    for (const Json &element : _tableau(reponse, "resultats")) {
        if (!element.is_object())
            throw ErreurFormatReponse(
                QStringLiteral("Réponse inattendue du serveur : résultat qui n'est pas un objet."));
        ResultatOperation resultat{
            _texteObligatoire(element, "id"), _texteObligatoire(element, "statut"), std::nullopt
        };
        const auto erreur = element.find("erreur");
        // A null "erreur" means the same as a missing one. An object is kept whole for the caller
        // to interpret.
        if (erreur != element.end() && !erreur->is_null()) {
            if (!erreur->is_object())
                throw ErreurFormatReponse(
                    QStringLiteral("Réponse inattendue du serveur : « erreur » n'est pas un objet."));
            resultat.erreur = *erreur;
        }
        resultats.append(std::move(resultat));
    }
    co_return resultats;
}

QCoro::Task<Json> ClientApi::pull(QString curseur)
{
    QUrl adresse = url(QStringLiteral("sync/pull"));
    // The cursor is passed on without being interpreted; the encoding lets it contain characters
    // such as "+", "=" or "&".
    _ajouterRequete(
        adresse, { { QStringLiteral("curseur"), curseur }, { QStringLiteral("limite"), QStringLiteral("500") } });
    co_return co_await appelObjet(_requete("GET", std::move(adresse)));
}

QCoro::Task<Json> ClientApi::configuration(QString domaine)
{
    // Both the subdomain and the domain are given, so this works without a session and can ask a
    // domain that is not the current one, which ServiceDomaine::actualiser() relies on.
    co_return co_await appelObjet(
        _requete("GET", url(QStringLiteral("configuration"), Config::libelleAdmin(), domaine)));
}

QCoro::Task<OptionsInscription> ClientApi::optionsInscription()
{
    const Json reponse =
        co_await appelObjet(_requete("GET", url(QStringLiteral("inscription/options"), Config::libelleAdmin())));
    OptionsInscription options;
    // The domain and the currency list are required, and so are the code and name of each
    // currency. An empty list is accepted and gives no currencies.
    options.domaine = _texteObligatoire(reponse, "domaine");
    for (const Json &devise : _tableau(reponse, "devises")) {
        if (!devise.is_object())
            throw ErreurFormatReponse(QStringLiteral("Réponse inattendue du serveur : devise qui n'est pas un objet."));
        options.devises.append({ _texteObligatoire(devise, "code"), _texteObligatoire(devise, "nom") });
    }
    co_return options;
}

QCoro::Task<Json> ClientApi::inscrire(Json inscription)
{
    co_return co_await appelObjet(
        _requeteJson("POST", url(QStringLiteral("inscription"), Config::libelleAdmin()), inscription));
}

QCoro::Task<Json> ClientApi::entreprise()
{
    co_return co_await appelObjet(_requete("GET", url(QStringLiteral("entreprise"))));
}

QCoro::Task<Json> ClientApi::modifierEntreprise(
    QStringList couleurs, QString langue, std::optional<QString> cheminLogo, QString nom, bool supprimerLogo)
{
    const QUrl adresse = url(QStringLiteral("entreprise"));
    FormulaireMultipart formulaire;
    formulaire.ajouterChamp(QStringLiteral("nom"), nom);
    formulaire.ajouterChamp(QStringLiteral("langue"), langue);
    // The index in the name keeps the order of the colours: two of them travel as "couleurs[0]"
    // and "couleurs[1]".
    for (qsizetype i = 0; i < couleurs.size(); ++i)
        formulaire.ajouterChamp(u"couleurs[" + QString::number(i) + u']', couleurs.at(i));
    if (supprimerLogo)
        formulaire.ajouterChamp(QStringLiteral("supprimer_logo"), QStringLiteral("1"));
    if (cheminLogo) {
        // The type follows from the extension, whatever its case: "Logo.PNG" is sent as logo.png
        // with image/png, and a name without .png as logo.jpg with image/jpeg. The file's own name
        // is not sent.
        const bool png = cheminLogo->toLower().endsWith(u".png");
        formulaire.ajouterFichier(QStringLiteral("logo"),
            png ? QStringLiteral("logo.png") : QStringLiteral("logo.jpg"),
            _lireFichier(*cheminLogo),
            png ? "image/png" : "image/jpeg");
    }
    co_return co_await appelObjet(_requeteFormulaire(adresse, formulaire));
}

QCoro::Task<Json> ClientApi::enregistrerArticle(
    Json champs, std::optional<QString> id, std::optional<QString> cheminPhoto)
{
    const QUrl adresse = id ? url(u"articles/" + _segment(*id)) : url(QStringLiteral("articles"));
    if (!champs.is_object())
        throw std::invalid_argument("Les champs du produit doivent former un objet.");
    FormulaireMultipart formulaire;
    for (auto it = champs.begin(); it != champs.end(); ++it) {
        const Json &valeur = it.value();
        // A form has no null, so such a field is left out, and booleans become 1 or 0: {"nom":
        // "Riz", "prix": null, "actif": true} sends nom=Riz and actif=1.
        if (valeur.is_null())
            continue;
        QString texte;
        if (valeur.is_boolean())
            texte = valeur.get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
        else
            texte = _q(valeur);
        formulaire.ajouterChamp(QString::fromStdString(it.key()), texte);
    }
    // An update still travels as a POST, since the form helper sends nothing else; the `_method`
    // field tells the server to treat it as a PUT.
    if (id)
        formulaire.ajouterChamp(QStringLiteral("_method"), QStringLiteral("PUT"));
    if (cheminPhoto)
        formulaire.ajouterFichier(
            QStringLiteral("photo"), QStringLiteral("photo.jpg"), _lireFichier(*cheminPhoto), "image/jpeg");
    co_return co_await appelObjet(_requeteFormulaire(adresse, formulaire));
}

// All four parameters are texts, so swapped arguments still compile: the reason comes before the
// quantity here, while the body is filled by name. The quantity stays text, which preserves its
// decimals exactly.
QCoro::Task<Json> ClientApi::ajuster(QString agenceId, QString articleId, QString motif, QString quantite)
{
    const Json corps{
        { "agence_id", _std(agenceId) },
        { "article_id", _std(articleId) },
        { "quantite", _std(quantite) },
        { "motif", _std(motif) },
    };
    co_return co_await appelJson(_requeteJson("POST", url(QStringLiteral("stock/ajustements")), corps));
}

QCoro::Task<PageMouvements> ClientApi::mouvements(FiltreMouvements filtre, int page)
{
    QUrl adresse = url(QStringLiteral("mouvements"));
    QList<QPair<QString, QString>> parametres{ { QStringLiteral("type"), filtre.type },
        { QStringLiteral("page"), QString::number(page) } };
    _ajouterFiltre(parametres, filtre);
    _ajouterRequete(adresse, parametres);
    const Json reponse = co_await appelObjet(_requete("GET", std::move(adresse)));

    PageMouvements resultat;
    for (const Json &ligne : _tableau(reponse, "data"))
        resultat.lignes.append(_objet(ligne));
    // Another page exists when the link to it is present and not null. The link itself is not
    // followed: the caller asks for the next page by number.
    const auto suivante = reponse.find("next_page_url");
    resultat.encore = suivante != reponse.end() && !suivante->is_null();
    // Totals are optional: without an object under "totaux" the result simply has none, and the
    // lines are still returned.
    const auto totaux = reponse.find("totaux");
    if (totaux != reponse.end() && totaux->is_object())
        resultat.totaux =
            PageMouvements::Totaux{ _q(totaux->value("entrees", Json())), _q(totaux->value("sorties", Json())) };
    co_return resultat;
}

QCoro::Task<> ClientApi::exporterMouvements(FiltreMouvements filtre, QString format, QIODevice *sortie)
{
    QUrl adresse = url(QStringLiteral("mouvements/export"));
    QList<QPair<QString, QString>> parametres{ { QStringLiteral("format"), format },
        { QStringLiteral("type"), filtre.type } };
    _ajouterFiltre(parametres, filtre);
    _ajouterRequete(adresse, parametres);
    RequeteHttp requete = _requete("GET", std::move(adresse));
    // The output device travels with the request, so it must stay alive until the task has
    // finished. appel() is used directly because an export is not to be parsed as JSON.
    requete.sortie = sortie;
    co_await appel(std::move(requete));
}

QCoro::Task<Json> ClientApi::statistiques(QList<int> annees, int moisDu, int moisAu)
{
    QUrl adresse = url(QStringLiteral("statistiques"));
    QList<QPair<QString, QString>> parametres;
    // The name is repeated for each year, which forms a list: 2023 and 2024 give
    // "annees%5B%5D=2023&annees%5B%5D=2024".
    for (const int annee : std::as_const(annees))
        parametres.append({ QStringLiteral("annees[]"), QString::number(annee) });
    parametres.append({ QStringLiteral("mois_du"), QString::number(moisDu) });
    parametres.append({ QStringLiteral("mois_au"), QString::number(moisAu) });
    _ajouterRequete(adresse, parametres);
    co_return co_await appelObjet(_requete("GET", std::move(adresse)));
}

QCoro::Task<Json> ClientApi::tableauProprietaire()
{
    Json reponse = co_await appelJson(_requete("GET", url(QStringLiteral("proprietaire/tableau-de-bord"))));
    // This endpoint answers with a list, so appelObjet() would reject it; the shape is checked
    // here instead, and an empty body fails as well.
    if (!reponse.is_array())
        throw ErreurFormatReponse(QStringLiteral("Réponse inattendue du serveur : une liste était attendue."));
    co_return reponse;
}

QCoro::Task<Json> ClientApi::saisirTaux(QString deviseBase, QString deviseCotee, QString taux)
{
    const Json corps{
        { "devise_base", _std(deviseBase) }, { "devise_cotee", _std(deviseCotee) }, { "taux", _std(taux) }
    };
    co_return co_await appelJson(_requeteJson("POST", url(QStringLiteral("taux")), corps));
}

QCoro::Task<Json> ClientApi::utilisateurs()
{
    co_return co_await appelObjet(_requete("GET", url(QStringLiteral("utilisateurs"))));
}

QCoro::Task<Json> ClientApi::ajouterUtilisateur(Json utilisateur)
{
    co_return co_await appelJson(_requeteJson("POST", url(QStringLiteral("utilisateurs")), utilisateur));
}

QCoro::Task<Json> ClientApi::modifierUtilisateur(QString id, QStringList agences, QString roleId)
{
    // Created as an array from the start, so that a user without agencies is sent as [] and not as
    // null.
    Json listeAgences = Json::array();
    for (const QString &agence : std::as_const(agences))
        listeAgences.push_back(_std(agence));
    const Json corps{ { "role_id", _std(roleId) }, { "agences", std::move(listeAgences) } };
    co_return co_await appelJson(_requeteJson("PUT", url(u"utilisateurs/" + _segment(id)), corps));
}

QCoro::Task<Json> ClientApi::retirerUtilisateur(QString id)
{
    co_return co_await appelJson(_requete("DELETE", url(u"utilisateurs/" + _segment(id))));
}

QCoro::Task<Json> ClientApi::creerCategorie(QString nom)
{
    co_return co_await appelJson(_requeteJson("POST", url(QStringLiteral("categories")), _corpsNom(nom)));
}

QCoro::Task<Json> ClientApi::renommerCategorie(QString id, QString nom)
{
    co_return co_await appelJson(_requeteJson("PUT", url(u"categories/" + _segment(id)), _corpsNom(nom)));
}

QCoro::Task<Json> ClientApi::supprimerCategorie(QString id)
{
    // appelJson() lets a deletion answer with an empty body, which the caller receives as null.
    co_return co_await appelJson(_requete("DELETE", url(u"categories/" + _segment(id))));
}

QCoro::Task<Json> ClientApi::achat(QString id)
{
    co_return co_await appelObjet(_requete("GET", url(u"achats/" + _segment(id))));
}

QCoro::Task<Json> ClientApi::modifierAchat(QString id, Json achat)
{
    co_return co_await appelJson(_requeteJson("PUT", url(u"achats/" + _segment(id)), achat));
}

QCoro::Task<Json> ClientApi::annulerAchat(QString id)
{
    // The cancellation is a POST without a body: the encoded id in the path is all that designates
    // the purchase.
    co_return co_await appelJson(_requete("POST", url(u"achats/" + _segment(id) + u"/annulation")));
}

QCoro::Task<Json> ClientApi::modifierVente(QString id, Json vente)
{
    // The sale is sent as the caller built it, without a check here; a rejection by the server
    // comes back as an exception from _leverErreur().
    co_return co_await appelJson(_requeteJson("PUT", url(u"ventes/" + _segment(id)), vente));
}

QCoro::Task<Json> ClientApi::annulerVente(QString id)
{
    co_return co_await appelJson(_requete("POST", url(u"ventes/" + _segment(id) + u"/annulation")));
}
