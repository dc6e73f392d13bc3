/*
 * Shows the current agency's balances and discrepancies from live queries on the local store, and
 * sends adjustments to the server. suivreAgence() replaces both queries when the agency changes;
 * their signals fill the two models, and actualiserVue() then decides which list, or the empty
 * text, is visible. The discrepancies appear first under article ids and get their names from a
 * later asynchronous read, guarded by a generation counter. An adjustment runs as a coroutine from
 * dialog to server call to synchronisation, and the screen may be destroyed at each wait, so it is
 * watched through a QPointer.
 */
#include "ui/ecrans/stock/EcranStock.h"

#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QStandardItemModel>

#include "domaine/Format.h"
#include "donnees/api/ClientApi.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesStock.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/stock/DelegueStock.h"
#include "ui/ecrans/stock/DialogueAjustement.h"
#include "ui/ecrans/stock/ModeleStock.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/CouleursMouvement.h"
#include "ui/theme/Style.h"
#include "ui/widgets/DelegueLigneListe.h"
#include "ui/widgets/Puce.h"

namespace
{

constexpr Texte texteSousLeSeuil{ u"Sous le seuil", u"Below threshold", u"Chini ya kiwango" };
constexpr Texte texteEcarts{ u"Écarts", u"Discrepancies", u"Tofauti" };

QListView *vueListe(const QString &nom, QWidget *parent)
{
    auto *liste = new QListView(parent);
    liste->setObjectName(nom);
    liste->setFrameShape(QFrame::NoFrame);
    // Uniform sizes let the view measure one row for the whole list. That holds for the balances;
    // the constructor turns it off again for the discrepancies.
    liste->setUniformItemSizes(true);
    liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    liste->setSelectionMode(QAbstractItemView::NoSelection);
    liste->setMouseTracking(true);
    liste->viewport()->setAutoFillBackground(false);
    return liste;
}

}

EcranStock::EcranStock(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent, Barre::Avec, Corps::Fixe)
    , m_fournisseurs(fournisseurs)
    , m_vues(new RangeePuces(this))
    , m_liste(vueListe(QStringLiteral("listeStock"), this))
    , m_listeEcarts(vueListe(QStringLiteral("listeEcarts"), this))
    , m_vide(new QLabel(this))
    , m_modele(new ModeleStock(this))
    , m_modeleEcarts(new QStandardItemModel(this))
    , m_delegue(new DelegueStock(this))
{
    setObjectName(QStringLiteral("EcranStock"));
    m_vues->setObjectName(QStringLiteral("vues"));
    // The chips stand in the order of the enum Vue, because a chip's index is cast straight to a
    // Vue and back: index 2 is Vue::ecarts. retranslate() gives the labels in this same order.
    m_vues->definirPuces({ { QStringLiteral("tous"), QString() },
        { QStringLiteral("sousLeSeuil"), QString() },
        { QStringLiteral("ecarts"), QString() } });
    m_vide->setObjectName(QStringLiteral("videStock"));
    m_vide->setAlignment(Qt::AlignCenter);
    m_vide->setWordWrap(true);
    m_vide->setForegroundRole(QPalette::PlaceholderText);
    m_liste->setModel(m_modele);
    m_liste->setItemDelegate(m_delegue);
    m_listeEcarts->setModel(m_modeleEcarts);
    m_listeEcarts->setItemDelegate(new DelegueLigneListe(m_listeEcarts));
    // Its rows wrap a long name, so each has its own height, following the width.
    m_listeEcarts->setUniformItemSizes(false);
    m_listeEcarts->setResizeMode(QListView::Adjust);

    ajouter(m_vues);
    ajouter(m_liste, 1);
    ajouter(m_listeEcarts, 1);
    ajouter(m_vide, 1);

    connect(m_vues, &RangeePuces::choixChange, this, [this](int index) { choisirVue(Vue(index)); });
    connect(m_delegue, &DelegueStock::ajuster, this, &EcranStock::surAjuster);
    connect(&fournisseurs.agenceCouranteProvider(), &SignalChangement::change, this, &EcranStock::suivreAgence);
    connect(&fournisseurs.connecteProvider(), &SignalChangement::change, this, &EcranStock::rafraichir);
    connect(&fournisseurs.droitsProvider(), &SignalChangement::change, this, &EcranStock::rafraichir);
    // The signals only tell of later changes, so the agency of the moment is read once here.
    suivreAgence();
    actualiserVue();
}

EcranStock::~EcranStock() = default;

EcranStock::Vue EcranStock::vue() const
{
    return m_vue;
}

QListView *EcranStock::liste() const
{
    return m_liste;
}

QListView *EcranStock::listeEcarts() const
{
    return m_listeEcarts;
}

ModeleStock *EcranStock::modele() const
{
    return m_modele;
}

QStandardItemModel *EcranStock::modeleEcarts() const
{
    return m_modeleEcarts;
}

DelegueStock *EcranStock::delegue() const
{
    return m_delegue;
}

QRect EcranStock::zoneBouton(int rang) const
{
    // The rank counts the rows of the current view, not the balances received; one outside the
    // model gives an invalid index and an empty rectangle.
    const QModelIndex index = m_modele->index(rang);
    if (!index.isValid())
        return {};
    return m_delegue->zoneBouton(m_liste->visualRect(index), m_liste->font());
}

void EcranStock::choisirVue(Vue vue)
{
    m_vue = vue;
    // The chips are moved only when they show another choice, as after a call from code; a choice
    // they already show is not set again.
    if (m_vues->choix() != int(vue))
        m_vues->choisir(int(vue));
    // The discrepancies have their own model, so the balance model keeps its last filter while
    // they are shown.
    if (vue != Vue::ecarts)
        m_modele->definirVue(vue == Vue::tous ? ModeleStock::Vue::tous : ModeleStock::Vue::sousLeSeuil);
    actualiserVue();
}

void EcranStock::suivreAgence()
{
    // The streams are made once per agency, not at each redraw.
    const std::optional<QString> agence = m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
    // "No agency" is a valid value and equals the initial m_agence, so the flag is needed to tell
    // the first call from a repeated one; without it a start with no agency would return here.
    if (m_agenceConnue && agence == m_agence)
        return;
    m_agenceConnue = true;
    m_agence = agence;
    // Deleting a query also drops its connections, so the former agency's query can no longer
    // refill the models emptied below.
    delete m_flux;
    m_flux = nullptr;
    delete m_alertes;
    m_alertes = nullptr;
    // A read of names still under way for the former agency now holds an old number and will give
    // up when it answers.
    ++m_generationEcarts;
    m_modele->remplacer({});
    m_modeleEcarts->clear();
    if (m_agence) {
        m_flux = m_fournisseurs.baseProvider().soldesAgence(*m_agence, this);
        connect(m_flux, &RequeteVivante::change, this, &EcranStock::actualiserSoldes);
        m_alertes = RequetesStock(m_fournisseurs.baseProvider()).alertes(*m_agence, this);
        connect(m_alertes, &RequeteVivante::change, this, &EcranStock::actualiserEcarts);
    }
    rafraichir();
}

void EcranStock::actualiserSoldes()
{
    // A query that has not answered yet leaves the model as it is, instead of passing for an empty
    // stock.
    if (!m_flux || !m_flux->aUneValeur())
        return;
    m_modele->remplacer(m_flux->valeur());
    actualiserVue();
}

void EcranStock::actualiserEcarts()
{
    if (!m_alertes || !m_alertes->aUneValeur())
        return;
    const std::vector<Alerte> &alertes = m_alertes->valeur();
    // Each new set of alerts gets its own number. The constructor's call to suivreAgence() makes
    // it 1 and the first alerts make it 2; if others arrive before the names are read, it becomes
    // 3 and the read that holds 2 changes nothing.
    const int generation = ++m_generationEcarts;
    // Until the names are read, each discrepancy is titled with its article's id.
    m_modeleEcarts->clear();
    for (const Alerte &alerte : alertes) {
        auto *element = new QStandardItem(alerte.articleId);
        element->setData(QStringLiteral("warning"), DelegueLigneListe::RoleIcone);
        element->setData(CouleurMouvement::ecart, DelegueLigneListe::RoleCouleur);
        element->setData(Format::quantite(alerte.quantite), DelegueLigneListe::RoleSousTitre);
        element->setData(true, DelegueLigneListe::RoleSansChevron);
        // The id is kept apart from the title because nommerEcarts() replaces the title and still
        // needs the id to find the row's name.
        element->setData(alerte.articleId, Qt::UserRole);
        m_modeleEcarts->appendRow(element);
    }
    actualiserVue();
    if (!alertes.empty())
        nommerEcarts(alertes, generation);
}

// The alerts are taken by value: the coroutine outlives the call that started it, and the query's
// own vector may be replaced while the read is pending.
QCoro::Task<> EcranStock::nommerEcarts(std::vector<Alerte> alertes, int generation)
{
    QPointer<EcranStock> moi(this);
    QStringList ids;
    for (const Alerte &alerte : alertes)
        ids.append(alerte.articleId);
    std::vector<Article> articles;
    try {
        QCoro::Task<std::vector<Article>> lecture = RequetesStock(m_fournisseurs.baseProvider()).articles(ids);
        articles = co_await std::move(lecture);
    } catch (const std::exception &e) {
        // The ids stay as titles.
        qWarning("Écarts de stock : %s", e.what());
        co_return;
    }
    // The pointer is tested first, since reading m_generationEcarts on a destroyed screen would be
    // invalid. The rows can be renamed only if they are still those built for this read.
    if (!moi || generation != m_generationEcarts)
        co_return;
    QHash<QString, QString> noms;
    for (const Article &article : articles)
        noms.insert(article.id, article.nom);
    // Names are looked up row by row, so several discrepancies on one article all get its name,
    // and an article the read did not return keeps its id.
    for (int i = 0; i < m_modeleEcarts->rowCount(); ++i) {
        QStandardItem *element = m_modeleEcarts->item(i);
        const auto nom = noms.constFind(element->data(Qt::UserRole).toString());
        if (nom != noms.constEnd())
            element->setText(*nom);
    }
}

void EcranStock::actualiserVue()
{
    const L *l = L::chercher(this);
    const bool ecarts = m_vue == Vue::ecarts;
    bool vide = false;
    QString texteVide;
    // Without an agency there is no alert query at all, so this case is told apart from an agency
    // that has no discrepancy.
    if (ecarts && !m_agence) {
        vide = true;
        texteVide = l ? l->t(u"Aucun article.", u"No items.", u"Hakuna bidhaa.") : QString();
    } else if (ecarts) {
        vide = m_modeleEcarts->rowCount() == 0;
        texteVide = l ? l->t(TexteCommun::aucuneDonnee) : QString();
    } else {
        vide = m_modele->rowCount() == 0;
        texteVide = l ? l->t(u"Aucun article.", u"No items.", u"Hakuna bidhaa.") : QString();
    }
    m_vide->setText(texteVide);
    m_vide->setVisible(vide);
    // Exactly one of the two lists and the empty text is visible after these three lines.
    m_liste->setVisible(!ecarts && !vide);
    m_listeEcarts->setVisible(ecarts && !vide);
}

void EcranStock::retranslate(const L &l)
{
    Fournisseurs &f = m_fournisseurs;
    const bool connecte = f.connecteProvider().valeurOu(false);
    const bool peutAjuster = f.droitsProvider().valeurOu({}).contains(QStringLiteral("ajuster_stock"));
    definirTitre(l.t(texteStock));
    m_vues->reetiqueter({ l.t(TexteCommun::tous), l.t(texteSousLeSeuil), l.t(texteEcarts) });
    // The right alone drives the first flag; the second also asks for a connection and an agency.
    // Offline, the label says that the action is available online instead of naming it.
    m_delegue->definirBouton(peutAjuster,
        peutAjuster && connecte && m_agence.has_value(),
        connecte ? l.t(TexteCommun::ajuster) : l.t(TexteCommun::disponibleEnLigne));
    // No model data changed, so the rows have to be repainted explicitly to show the delegate's
    // new button.
    m_liste->viewport()->update();
    actualiserVue();
}

void EcranStock::surAjuster(int rang)
{
    // The connection is read again at the press, since it may have gone since the button was last
    // painted; the bounds keep a stale rank from reaching article(), which throws on one.
    if (!m_agence || rang < 0 || rang >= m_modele->rowCount() || !m_fournisseurs.connecteProvider().valeurOu(false))
        return;
    // article() returns a reference into the model, which the next remplacer() would leave
    // dangling; ajuster() takes its arguments by value and so works on copies. The agency is fixed
    // here too, even if another one is chosen while the dialog is open.
    ajuster(*m_agence, m_modele->article(rang));
}

QCoro::Task<> EcranStock::ajuster(QString agenceId, Article article)
{
    Navigateur *navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    QPointer<EcranStock> moi(this);
    QPointer<Navigateur> hote(navigateur);
    auto *dialogue = new DialogueAjustement(*l, article.nom, article.uniteBase);
    auto ouvert = navigateur->ouvrirDialogue(dialogue);
    const std::optional<SaisieAjustement> saisie = co_await std::move(ouvert);
    // A cancelled dialog gives an empty optional. The screen is checked as well, because it may
    // have gone while the dialog was open and m_fournisseurs is read next.
    if (!saisie || saisie->quantite.estNul() || !moi)
        co_return;
    // Taken before the next wait: the synchronisation below runs even if the screen is destroyed
    // during the server call, and must not go through this. The Fournisseurs object has to outlive
    // the task.
    Fournisseurs &fournisseurs = m_fournisseurs;
    std::exception_ptr erreur;
    try {
        QCoro::Task<nlohmann::ordered_json> appel =
            fournisseurs.apiProvider().ajuster(agenceId, article.id, saisie->motif, saisie->quantite.texte());
        co_await std::move(appel);
    } catch (...) {
        // Nothing may leave a task started from a tap; the unexpected is logged by messageErreur.
        erreur = std::current_exception();
    }
    if (erreur) {
        // The error's own sentence, a lost connection included; the balance is unchanged and nothing is pulled.
        if (moi && hote)
            hote->montrerMessage(messageErreur(erreur, {}, "Ajustement de stock"));
        co_return;
    }
    // The new balance comes back from the server; a closed session takes the application back to the login screen.
    QCoro::Task<BilanSync> synchro = fournisseurs.phaseProvider().synchroniser();
    co_await std::move(synchro);
}
