/*
 * Runs a synchronisation as a chain of coroutines that talk to the server between short database
 * transactions. synchroniser hands out a shared future, _lancer fulfils it, and _executer awaits
 * _pousser, _tirer and _profil in that order, so a failed step skips those after it. The free
 * functions do the work inside a transaction and never wait on the network. Errors travel as
 * exceptions up to _executer, which puts them in the BilanSync next to the counts reached so far.
 * One AppliquerPull serves the pulled pages and then the rate found in the profile.
 */
#include "donnees/sync/MoteurSync.h"

#include <QCoroFuture>
#include <QDebug>
#include <map>
#include <utility>
#include <vector>

#include "domaine/Statuts.h"
#include "donnees/ServiceDomaine.h"
#include "donnees/api/ApiSync.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "donnees/sync/AppliquerPull.h"
#include "donnees/sync/ValeursChangement.h"

namespace
{
using Json = nlohmann::ordered_json;

// One operation of a batch, with the id of the record it created (the payload's "id"), read when it was sent.
struct OperationDuLot {
    // The row as read before sending; its try count may be out of date by the time the answer
    // comes.
    Operation ligne;
    std::optional<QString> entiteId;
};

// Operations that got no answer, or a server error, count in neither field.
struct Verdicts {
    int envoyees = 0;
    int refusees = 0;
};

// Compact one-line text. Invalid UTF-8 is replaced instead of making dump throw, so a badly
// encoded server error cannot fail the transaction that stores it.
QString _json(const Json &valeur)
{
    return QString::fromStdString(valeur.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Tells a failure on the server's side, which leaves the operation pending, from a real refusal.
// An error that is absent, not an object or without a text code counts as a refusal; the is_string
// test must come first, since get_ref throws on another type.
bool _erreurServeur(const std::optional<Json> &erreur)
{
    if (!erreur || !erreur->is_object())
        return false;
    const auto code = erreur->find("code");
    return code != erreur->end() && code->is_string() && code->get_ref<const std::string &>() == "erreur_serveur";
}

// Gives the operation its final status and copies that status to the record it created, in the
// same transaction, so the two cannot disagree. Passing no error overwrites one left by an earlier
// try.
void _marquer(
    Transaction &t, const OperationDuLot &op, const QString &statut, std::optional<QString> erreur, qint64 essais)
{
    const auto &operations = t.schema().operations();
    Changement<Operation> changement;
    changement.avec(&Operation::statut, statut);
    changement.avec(&Operation::erreur, std::move(erreur));
    changement.avec(&Operation::essais, essais);
    t.mettreAJour(operations, changement, operations.col(&Operation::id).egal(op.ligne.id));
    if (op.entiteId)
        t.marquerEntite(op.ligne.type, *op.entiteId, statut);
}

// Records the server's verdicts on one batch, in queue order, in the caller's transaction.
Verdicts _appliquerVerdicts(
    Transaction &t, const std::vector<OperationDuLot> &lot, const std::map<QString, ResultatOperation> &reponses)
{
    Verdicts v;
    const auto &operations = t.schema().operations();
    for (const auto &op : lot) {
        const auto it = reponses.find(op.ligne.id);
        if (it == reponses.end())
            continue; // not answered: still pending, sent again by the next run
        const ResultatOperation &r = it->second;
        // Read again inside the transaction, because the row may have changed while the batch was
        // travelling; the count read before sending is only the fallback. A row at 2 tries is
        // written back with 3.
        const auto courante = t.lireUn(Select(operations).filtrer(operations.col(&Operation::id).egal(op.ligne.id)));
        const qint64 essais = (courante ? courante->essais : op.ligne.essais) + 1;
        // Only "rejete" is a rejection; an answer with another status marks the operation as sent.
        if (r.statut != u"rejete") {
            ++v.envoyees;
            _marquer(t, op, statutOperation::envoyee, std::nullopt, essais);
        } else if (_erreurServeur(r.erreur)) {
            // The status is left alone here, so the operation stays pending for a later run, with
            // the error and the try count recorded.
            Changement<Operation> changement;
            changement.avec(&Operation::erreur, std::optional<QString>(_json(*r.erreur)));
            changement.avec(&Operation::essais, essais);
            t.mettreAJour(operations, changement, operations.col(&Operation::id).egal(op.ligne.id));
        } else {
            ++v.refusees;
            // A refusal without details stores the JSON text null, so the error column is still
            // filled.
            _marquer(t, op, statutOperation::refusee, r.erreur ? _json(*r.erreur) : QStringLiteral("null"), essais);
        }
    }
    return v;
}

// Rethrows the stored error to sort it by type. ErreurApi is tested before std::exception because
// the first matching handler wins.
QString _texteErreur(std::exception_ptr erreur)
{
    try {
        std::rethrow_exception(std::move(erreur));
    } catch (const ErreurApi &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("erreur inconnue");
    }
}

// Missing keys give empty text, so logging a malformed change does not itself throw for want of a
// key.
void _journaliserIgnore(const Json &changement, const QString &raison)
{
    const auto valeur = [&](const char *cle) {
        if (!changement.is_object())
            return QString();
        const auto it = changement.find(cle);
        return it == changement.end() ? QString() : ValeursChangement::pourJournal(*it);
    };
    qDebug().noquote() << QStringLiteral("Synchro : changement ") + valeur("entite") + u' ' + valeur("entite_id")
            + QStringLiteral(" ignoré (") + raison + u')';
}

// One pulled page, its changes each in a savepoint, and its next cursor, in one transaction.
void _appliquerPage(
    Transaction &t, AppliquerPull &applicateur, const Json &changements, const std::optional<QString> &curseurSuivant)
{
    // Runs inside the page's transaction but outside the savepoints: a failure here fails the
    // whole page instead of one change.
    applicateur.preparer(t);
    for (const auto &changement : changements) {
        // Whatever the error, only this change is undone and the loop goes on, so one change
        // cannot block the pages behind it.
        try {
            t.savepoint([&](Transaction &s) { applicateur.appliquer(s, changement); });
        } catch (...) {
            _journaliserIgnore(changement, _texteErreur(std::current_exception()));
        }
    }
    // Stored with the page's changes: if the transaction is rolled back the old cursor remains,
    // and the same page is pulled again.
    if (curseurSuivant)
        t.ecrireMeta(QStringLiteral("curseur"), *curseurSuivant);
}

// Rethrowing leaves the caller's pointer intact, so the same error can still be reported in the
// BilanSync.
bool _fermeLaSession(const std::exception_ptr &erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const AppareilRevoque &) {
        return true;
    } catch (const EntrepriseSuspendue &) {
        return true;
    } catch (const NonMembre &) {
        return true;
    } catch (...) {
        return false;
    }
}
}

MoteurSync::MoteurSync(ServiceDomaine *domaine, Base &base, ApiSync &api, Session &session, const Horloge &horloge)
    : m_domaine(domaine)
    , m_base(base)
    , m_api(api)
    , m_session(session)
    , m_horloge(horloge)
{
}

MoteurSync::~MoteurSync() = default;

QCoro::Task<BilanSync> MoteurSync::synchroniser()
{
    if (!m_enCours) {
        auto promesse = std::make_shared<QPromise<BilanSync>>();
        promesse->start();
        m_enCours = promesse->future();
        // Copied before _lancer starts: a run that finishes at once resets m_enCours, and reading
        // it afterwards would fail.
        const QFuture<BilanSync> resultat = *m_enCours;
        _lancer(std::move(promesse)); // runs until its first wait, and may even finish here
        co_return co_await resultat;
    }
    // A copy again, since _lancer empties m_enCours before it finishes the promise this caller
    // waits on.
    const QFuture<BilanSync> resultat = *m_enCours;
    co_return co_await resultat;
}

// Nobody awaits this task, so _executer has to return its errors rather than throw them. An
// exception here would leave m_enCours set, and later calls would join a run that is already over.
QCoro::Task<> MoteurSync::_lancer(std::shared_ptr<QPromise<BilanSync>> promesse)
{
    const BilanSync bilan = co_await _executer();
    // Forget the run before anyone waiting on it resumes, so that their next call starts a new one.
    m_enCours.reset();
    promesse->addResult(bilan);
    promesse->finish();
}

QCoro::Task<BilanSync> MoteurSync::_executer()
{
    // Without a token or a code there is nothing to send with: the run ends with zero counts,
    // before any request and without closing the session.
    if (!m_session.jeton() || !m_session.code())
        co_return BilanSync(0, 0, 0, std::make_exception_ptr(AppareilRevoque()));

    // Shared with the steps so that work done before a failure still counts: if two batches of 100
    // are accepted and the third request fails, the result says 200 sent, plus the error.
    auto compteurs = std::make_shared<Compteurs>();
    // Carried out of the handler because co_await is not allowed inside one, and closing the
    // session needs it.
    std::exception_ptr erreur;
    try {
        co_await _pousser(compteurs);
        std::optional<QString> devisePrincipale;
        // Read once, before the pull. A currency that is missing or not text leaves
        // devisePrincipale empty.
        const auto devise = m_session.entreprise().find("devise_principale");
        if (devise != m_session.entreprise().end() && devise->is_string())
            devisePrincipale = QString::fromStdString(devise->get<std::string>());
        auto applicateur = std::make_shared<AppliquerPull>(devisePrincipale, m_horloge);
        co_await _tirer(compteurs, applicateur);
        co_await _profil(applicateur);
        const QString maintenant = m_horloge.maintenant().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
        // Reached only when all three steps succeeded, so a failed run leaves the previous time in
        // place.
        co_await m_base.ecrireMeta(QStringLiteral("derniere_synchro"), maintenant);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (erreur && _fermeLaSession(erreur)) {
        try {
            co_await m_session.fermer();
        } catch (...) {
            // Logged only: the error reported stays the one that ended the run.
            qWarning().noquote() << QStringLiteral("Synchro : fermeture de la session impossible (")
                    + _texteErreur(std::current_exception()) + u')';
        }
    }
    co_return BilanSync(compteurs->envoyees, compteurs->refusees, compteurs->recues, erreur);
}

// Sends the outbox batch by batch until a read comes back empty. With 250 pending operations it
// sends 100, 100 and 50, then stops on the fourth read.
QCoro::Task<> MoteurSync::_pousser(std::shared_ptr<Compteurs> compteurs)
{
    qint64 dernierEnvoye = 0;
    for (;;) {
        const auto lignes = co_await m_base.operationsEnAttente(tailleLot, dernierEnvoye);
        if (lignes.empty())
            co_return;
        // Later batches start after this one, so a batch is never sent twice in a run and operations queued
        // meanwhile come in a later batch.
        dernierEnvoye = lignes.back().ordre;

        std::vector<OperationDuLot> lot;
        QList<OperationAEnvoyer> envoi;
        lot.reserve(lignes.size());
        envoi.reserve(qsizetype(lignes.size()));
        for (const auto &ligne : lignes) {
            // The whole batch is decoded before anything is sent, so an unreadable payload ends
            // the run with none of this batch's operations sent or marked.
            Json payload = Json::parse(ligne.payload.toStdString());
            if (!payload.is_object())
                throw ErreurFormatReponse(
                    QStringLiteral("Opération %1 : contenu qui n'est pas un objet JSON").arg(ligne.id));
            // Read before the payload is moved into envoi. Without a text id the verdict is
            // recorded on the operation alone.
            std::optional<QString> entiteId;
            if (const auto id = payload.find("id"); id != payload.end() && id->is_string())
                entiteId = QString::fromStdString(id->get<std::string>());
            lot.push_back({ ligne, entiteId });
            envoi.push_back({ ligne.id, ligne.type, std::move(payload), ligne.creeLe });
        }

        // If the request throws, no verdict is written and the rows stay pending for the next run.
        const auto resultats = co_await m_api.push(envoi);
        std::map<QString, ResultatOperation> reponses;
        for (const auto &r : resultats)
            reponses.insert_or_assign(r.id, r); // a later answer for the same id wins

        // Named rather than built inside the co_await: GCC 12 destroys such temporaries twice.
        auto marquer = [lot = std::move(lot), reponses = std::move(reponses)](Transaction &t) {
            return _appliquerVerdicts(t, lot, reponses);
        };
        const Verdicts v = co_await m_base.transaction(std::move(marquer));
        // Added only once the transaction has succeeded, so the totals never include verdicts that
        // were rolled back.
        compteurs->envoyees += v.envoyees;
        compteurs->refusees += v.refusees;
    }
}

// Pulls pages from the stored cursor, or from "0" when none is stored, and keeps at most one
// request ahead of the page being written.
QCoro::Task<> MoteurSync::_tirer(std::shared_ptr<Compteurs> compteurs, std::shared_ptr<AppliquerPull> applicateur)
{
    const QString cle = QStringLiteral("curseur");
    const auto stocke = co_await m_base.lireMeta(cle);
    QCoro::Task<Json> demande = m_api.pull(stocke.value_or(QStringLiteral("0")));
    for (;;) {
        Json reponse = co_await std::move(demande);
        if (!reponse.is_object())
            throw ErreurFormatReponse(QStringLiteral("Réponse du pull : objet attendu"));
        const auto it = reponse.find("changements");
        // Moved, not copied: a page can be large.
        auto changements = std::make_shared<const Json>(it == reponse.end() ? Json() : std::move(*it));
        // A missing key became a null value above and is caught here too.
        if (!changements->is_array())
            throw ErreurFormatReponse(QStringLiteral("Réponse du pull : « changements » doit être un tableau"));
        // Checked before the transaction opens: a change that is not an object fails the run,
        // whereas one that cannot be applied is merely skipped.
        for (const auto &c : *changements) {
            if (!c.is_object())
                throw ErreurFormatReponse(QStringLiteral("Réponse du pull : changement qui n'est pas un objet"));
        }
        // A missing or null next cursor keeps the stored one: the word "null" is never a cursor.
        std::optional<QString> suivant;
        if (const auto s = reponse.find("curseur_suivant"); s != reponse.end())
            suivant = ValeursChangement::formeTexteDe(*s);
        const auto fini = reponse.find("fini");
        // An empty page ends the pull, and without a next cursor the same page would come again and again.
        const bool derniere =
            (fini != reponse.end() && fini->is_boolean() && fini->get<bool>()) || changements->empty() || !suivant;

        // The next page travels while this one is written; it is read only once this one and its cursor are stored.
        std::optional<QCoro::Task<Json>> suivante;
        if (!derniere)
            suivante = m_api.pull(*suivant);
        auto page = [applicateur, changements, suivant](Transaction &t) {
            _appliquerPage(t, *applicateur, *changements, suivant);
        };
        std::exception_ptr echec;
        try {
            co_await m_base.transaction(std::move(page));
        } catch (...) {
            echec = std::current_exception();
        }
        if (echec) {
            // The run ends with this page's failure, as it would have without the next page asked for; that request
            // still ends within the run, and its answer or error is dropped.
            if (suivante) {
                try {
                    co_await std::move(*suivante);
                } catch (...) {
                }
            }
            std::rethrow_exception(echec);
        }
        // Counts what was received, ignored changes included: a page of 50 with 2 ignored adds 50.
        compteurs->recues += int(changements->size());
        if (derniere)
            co_return;
        // Holds a task here, because suivante is filled whenever derniere is false.
        demande = std::move(*suivante);
    }
}

// Refreshes what comes with the user's profile. For the rate and the company, a missing or null
// value leaves the stored one untouched.
QCoro::Task<> MoteurSync::_profil(std::shared_ptr<AppliquerPull> applicateur)
{
    const Json moi = co_await m_api.moi();
    if (!moi.is_object())
        throw ErreurFormatReponse(QStringLiteral("Réponse du profil : objet attendu"));
    const auto valeur = [&](const char *cle) {
        const auto it = moi.find(cle);
        return it == moi.end() ? Json() : *it;
    };
    // Rights and agencies differ: when missing or null they are stored as [], which replaces the
    // old list.
    const auto tableauOuVide = [&](const char *cle) {
        const Json v = valeur(cle);
        return _json(v.is_null() ? Json::array() : v);
    };
    const QString droits = tableauOuVide("droits");
    const QString agences = tableauOuVide("agences");
    co_await m_base.ecrireMeta(QStringLiteral("droits"), droits);
    co_await m_base.ecrireMeta(QStringLiteral("agences"), agences);

    const Json taux = valeur("taux");
    if (!taux.is_null()) {
        // Dressed up as an ordinary pulled change so that AppliquerPull handles it like the
        // others. There is no savepoint around it, so an error ends the run instead of being
        // skipped.
        Json changement = Json::object();
        changement["entite"] = "taux";
        changement["entite_id"] = "-";
        changement["action"] = "upsert";
        changement["donnees"] = taux;
        auto appliquer = [applicateur, changement](Transaction &t) {
            applicateur->appliquer(t, changement);
        };
        co_await m_base.transaction(std::move(appliquer));
    }

    const Json entreprise = valeur("entreprise");
    // Comes after AppliquerPull was built, so this run keeps the main currency it began with.
    if (entreprise.is_object())
        co_await m_session.mettreAJourEntreprise(entreprise);

    const Json serveur = valeur("serveur");
    if (serveur.is_object() && m_domaine) {
        const auto trouve = serveur.find("domaine");
        // A server object without this key still reaches ServiceDomaine, as a null value.
        const Json domaine = trouve == serveur.end() ? Json() : *trouve;
        co_await m_domaine->appliquer(domaine);
    }
}
