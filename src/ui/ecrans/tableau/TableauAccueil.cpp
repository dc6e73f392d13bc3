/*
 * Draws the home dashboard: a gradient header with the day's sales and three figure cards, then
 * the week's charts, stock alerts and the synchronisation card. The constructor builds the widgets
 * once and connects the data sources to rafraichir; retranslate then refills them from current
 * values. On its way it calls renouveler, which replaces the live queries when the agency or the
 * local day has changed, so this must come before their results are read. Values not yet loaded
 * count as empty lists, zero or absent, and the page can be drawn at any moment.
 */
#include "ui/ecrans/tableau/TableauAccueil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "domaine/Format.h"
#include "domaine/Saturation.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/ChiffresAccueil.h"
#include "donnees/session/Session.h"
#include "l10n/DerniereSynchro.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/synchro/EcranSynchro.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/CouleursTableau.h"
#include "ui/theme/Degrade.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Affichage.h"
#include "ui/widgets/BandeauAnalyse.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/CarteChiffre.h"
#include "ui/widgets/LigneListe.h"
#include "ui/widgets/graphiques/GraphiqueAnneau.h"
#include "ui/widgets/graphiques/GraphiqueBarres.h"
#include "ui/widgets/graphiques/TexteAjuste.h"

namespace
{

using Json = nlohmann::ordered_json;

// Number of alert rows built once in the constructor. Further alerts are not listed, but the
// figure cards still count them.
constexpr int maxAlertes = 6;
constexpr int arrondiEntete = 28;
// How far the figure cards reach up into the header.
constexpr int chevauchement = 28;

// A missing key and a value that is not a string both give an empty string, so callers need only
// test isEmpty().
QString texteDe(const Json &objet, const char *cle)
{
    const auto it = objet.find(cle);
    return it != objet.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The header: the company gradient with rounded bottom corners, stopping `debord` pixels into the figure cards.
class FondEntete final : public QWidget
{
public:
    explicit FondEntete(QWidget *parent)
        : QWidget(parent)
    {
    }
    // `cartes` must be a direct child of this widget, since paintEvent uses its geometry as header
    // coordinates. The position is read at each paint and so follows the layout.
    void definir(QStringList couleurs, QWidget *cartes)
    {
        m_couleurs = std::move(couleurs);
        m_cartes = cartes;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With the cards starting at 200, the gradient ends at 228; without cards it fills the
        // whole widget.
        const qreal bas = m_cartes ? m_cartes->geometry().top() + chevauchement : height();
        const QRectF zone(0, 0, width(), bas);
        // Relative to the shape it fills, top left to bottom right.
        const QLinearGradient degrade = Degrade::depuis(m_couleurs);
        QPainterPath forme;
        // The shape starts 28 pixels above the widget, so its upper rounded corners fall outside
        // the clip and the header keeps a square top with only the lower corners rounded.
        forme.addRoundedRect(zone.adjusted(0, -arrondiEntete, 0, 0), arrondiEntete, arrondiEntete);
        p.setClipRect(zone);
        p.fillPath(forme, degrade);
    }

private:
    QStringList m_couleurs;
    QWidget *m_cartes = nullptr;
};

// One line that ends with an ellipsis when it is too long for its width; text() keeps the whole line.
class LigneCoupee final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // QLabel's own painting is replaced, so the colour must be taken from the palette by hand;
        // WindowText is the role retranslate sets for the header labels. The label's alignment
        // setting has no effect here.
        p.setPen(palette().color(QPalette::WindowText));
        const QRect zone = contentsRect();
        p.drawText(
            zone, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, zone.width()));
    }
};

QLabel *etiquette(QWidget *parent, const char *nom)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(nom));
    return label;
}

// One of the three figure cards: the icon on its disc, the label (two lines at most) and the number.
CarteChiffre *carteStat(const char *cle, const QString &icone, const QColor &couleur, QWidget *parent)
{
    auto *carte = new CarteChiffre(CarteChiffre::Forme::compteur, parent);
    carte->setObjectName(QString::fromLatin1(cle));
    carte->definirTouchable(true);
    carte->definirIcone(icone, couleur);
    return carte;
}

void remplirCarte(CarteChiffre *carte, const QString &libelle, qint64 valeur)
{
    carte->definirLibelle(libelle);
    carte->definirValeur(QString::number(valeur));
}

// The count is that of waiting operations, not of stock alerts; the texts are given in the order
// none, one, several.
QString texteAlertes(const L &l, qint64 n)
{
    return l.pluriel(
        n, TexteCommun::toutEstEnvoye, TexteCommun::uneOperationEnAttente, TexteCommun::nOperationsEnAttente);
}

OptionsBarres optionsSemaine()
{
    OptionsBarres options;
    options.facteurSommet = 1.15;
    options.largeurTige = 18;
    options.rayon = 6;
    options.coinsBasArrondis = true;
    options.hauteur = 150;
    return options;
}

// Null when there is no query or it has not delivered yet. The pointer leads into the query's
// value, so use it within the same refresh and do not keep it: renouveler may discard the query.
template <class T> const T *listeDe(const Vivant<T> *vivant)
{
    return vivant && vivant->aUneValeur() ? &vivant->valeur() : nullptr;
}

}

// Members are initialised in the order the class declares them, so m_entete, m_etatSynchro and the
// section cards must be declared before the widgets that take them as parent, and m_requetes
// before m_derniereSynchro. That last query belongs to the screen itself and survives a change of
// agency, unlike those made in renouveler.
TableauAccueil::TableauAccueil(Fournisseurs &fournisseurs, std::function<void()> surProduits, QWidget *parent)
    : PageEcran(parent, Barre::Sans)
    , m_fournisseurs(fournisseurs)
    , m_surProduits(std::move(surProduits))
    , m_requetes(fournisseurs.baseProvider())
    , m_entete(new FondEntete(this))
    , m_salutation(etiquette(m_entete, "salutation"))
    , m_etatSynchro(new QWidget(m_entete))
    , m_iconeSynchro(etiquette(m_etatSynchro, "iconeSynchro"))
    , m_texteSynchro(etiquette(m_etatSynchro, "texteSynchro"))
    , m_entreprise(etiquette(m_entete, "ligneEntreprise"))
    , m_libelleJour(etiquette(m_entete, "libelleVentesJour"))
    , m_totalJour(new LibelleAjuste(m_entete))
    , m_tickets(etiquette(m_entete, "ticketsJour"))
    , m_soit(new LigneCoupee(m_entete))
    , m_bandeau(new BandeauAnalyse(this))
    , m_sectionSemaine(new Carte(this))
    , m_graphe(new GraphiqueBarres(optionsSemaine(), m_sectionSemaine))
    , m_sectionProduits(new Carte(this))
    , m_anneau(new GraphiqueAnneau(OptionsAnneau{}, m_sectionProduits))
    , m_sectionAlertes(new Carte(this))
    , m_rienASignaler(etiquette(m_sectionAlertes, "rienASignaler"))
    , m_carteSynchro(new Carte(this))
    , m_ligneSynchro(new LigneListe({}, m_carteSynchro))
    , m_derniereSynchro(m_requetes.derniereSynchro(this))
{
    setObjectName(QStringLiteral("TableauAccueil"));
    m_etatSynchro->setObjectName(QStringLiteral("etatSynchro"));
    m_soit->setObjectName(QStringLiteral("soit"));
    // Lets this plain widget paint the background and rounded corners that retranslate gives it
    // through a style sheet.
    m_etatSynchro->setAttribute(Qt::WA_StyledBackground);
    m_sectionSemaine->setObjectName(QStringLiteral("sectionSemaine"));
    m_graphe->setObjectName(QStringLiteral("graphe7jours"));
    m_sectionProduits->setObjectName(QStringLiteral("sectionProduits"));
    m_anneau->setObjectName(QStringLiteral("repartitionProduits"));
    m_sectionAlertes->setObjectName(QStringLiteral("activitesRecentes"));
    m_bandeau->setObjectName(QStringLiteral("bandeauAnalyse"));
    m_carteSynchro->setObjectName(QStringLiteral("carteSynchro"));
    m_carteSynchro->definirMarges(false);
    m_ligneSynchro->setObjectName(QStringLiteral("ligneSynchro"));

    m_salutation->setFont(police(font(), Typo::GrandTitre, QFont::Bold));
    m_totalJour->setObjectName(QStringLiteral("totalJour"));
    m_totalJour->setFont(police(font(), Typo::Montant, QFont::Bold));
    m_soit->setMinimumWidth(0);
    // The width hint is ignored, so a long converted amount is cut with an ellipsis instead of
    // widening the page.
    m_soit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_iconeSynchro->setFixedSize(16, 16);

    // Header: greeting and chip, company line, today's sales.
    auto *puce = new QHBoxLayout(m_etatSynchro);
    puce->setContentsMargins(10, 4, 12, 4);
    puce->setSpacing(6);
    puce->addWidget(m_iconeSynchro);
    puce->addWidget(m_texteSynchro);
    auto *haut = new QHBoxLayout;
    haut->addWidget(m_salutation, 1);
    haut->addWidget(m_etatSynchro, 0, Qt::AlignVCenter);
    auto *ligneTickets = new QHBoxLayout;
    ligneTickets->setSpacing(Espace::m);
    ligneTickets->addWidget(m_tickets);
    ligneTickets->addWidget(m_soit, 1);

    auto *rangeeCartes = new QWidget(m_entete);
    rangeeCartes->setObjectName(QStringLiteral("cartesChiffres"));
    auto *cartes = new QHBoxLayout(rangeeCartes);
    cartes->setContentsMargins(0, 0, 0, 0);
    cartes->setSpacing(Espace::m);
    // The positions are fixed: 0 out of stock, 1 low stock, 2 to send. The connections below and
    // retranslate address the cards by these indices.
    m_cartes = { carteStat("carte_ruptures", QStringLiteral("warning"), CouleurTableau::rupture, rangeeCartes),
        carteStat("carte_faible", QStringLiteral("trending_down"), CouleurTableau::faible, rangeeCartes),
        carteStat("carte_envoi", QStringLiteral("cloud_upload"), CouleurTableau::envoi, rangeeCartes) };
    for (CarteChiffre *carte : std::as_const(m_cartes))
        cartes->addWidget(carte, 1);
    // The callback may be empty, and calling an empty std::function throws, hence the test in both
    // product cards.
    connect(m_cartes.at(0), &Carte::touchee, this, [this] {
        if (m_surProduits)
            m_surProduits();
    });
    connect(m_cartes.at(1), &Carte::touchee, this, [this] {
        if (m_surProduits)
            m_surProduits();
    });
    connect(m_cartes.at(2), &Carte::touchee, this, &TableauAccueil::ouvrirSynchro);

    auto *entete = new QVBoxLayout(m_entete);
    entete->setContentsMargins(Espace::l, Espace::xl, Espace::l, 0);
    entete->setSpacing(Espace::xs);
    entete->addLayout(haut);
    entete->addWidget(m_entreprise);
    entete->addSpacing(Espace::l);
    entete->addWidget(m_libelleJour);
    entete->addWidget(m_totalJour);
    entete->addLayout(ligneTickets);
    entete->addSpacing(Espace::xl + chevauchement);
    entete->addWidget(rangeeCartes);
    // The cast holds because m_entete is created as a FondEntete above. The colours are left empty
    // until retranslate supplies them, but the gradient's lower edge is already tied to the cards.
    static_cast<FondEntete *>(m_entete)->definir({}, rangeeCartes);

    // Sections.
    m_sectionSemaine->ajouter(m_graphe);
    m_sectionProduits->ajouter(m_anneau);
    // A fixed pool of rows: retranslate only fills, shows or hides them, so a refresh creates no
    // widgets.
    for (int i = 0; i < maxAlertes; ++i) {
        auto *ligne = new LigneListe({}, m_sectionAlertes);
        ligne->setObjectName(QStringLiteral("alerte_") + QString::number(i));
        // These rows have no action connected, so keyboard focus skips them.
        ligne->setFocusPolicy(Qt::NoFocus);
        m_sectionAlertes->ajouter(ligne);
        m_alertes.append(ligne);
    }
    m_sectionAlertes->ajouter(m_rienASignaler);
    m_carteSynchro->ajouter(m_ligneSynchro);
    connect(m_ligneSynchro, &LigneListe::touchee, this, &TableauAccueil::ouvrirSynchro);

    // The header spans the page; the rest keeps the page's side margins.
    const QMargins marges = colonne()->contentsMargins();
    // Only the bottom margin stays on the page's column; the left and right ones, read just
    // before, are handed to `sections` below.
    colonne()->setContentsMargins(0, 0, 0, marges.bottom());
    ajouter(m_entete);
    auto *corps = new QWidget(this);
    corps->setObjectName(QStringLiteral("corpsTableau"));
    auto *sections = new QVBoxLayout(corps);
    sections->setContentsMargins(marges.left(), 0, marges.right(), 0);
    sections->setSpacing(Espace::m);
    sections->addWidget(m_bandeau);
    sections->addWidget(m_sectionSemaine);
    sections->addWidget(m_sectionProduits);
    sections->addWidget(m_sectionAlertes);
    sections->addWidget(m_carteSynchro);
    ajouter(corps);

    // Any of these sources redraws the whole page; there is no partial update, so a new source
    // only needs adding to this list.
    for (SignalChangement *source : std::initializer_list<SignalChangement *>{ &fournisseurs.rafraichirProvider(),
             &fournisseurs.tauxLocalProvider(),
             &fournisseurs.agenceCouranteProvider(),
             &fournisseurs.agencesProvider(),
             &fournisseurs.enAttenteProvider(),
             &fournisseurs.connecteProvider() })
        connect(source, &SignalChangement::change, this, &TableauAccueil::rafraichir);
    connect(m_derniereSynchro, &RequeteVivante::change, this, &TableauAccueil::rafraichir);
}

TableauAccueil::~TableauAccueil() = default;

std::optional<TableauAccueil::Cle> TableauAccueil::cle() const
{
    return m_cle;
}

// Counts the changes of key, not the refreshes: it stays the same while agency and day do.
int TableauAccueil::generations() const
{
    return m_generations;
}

// Keeps the live queries matched to one agency and one local day. A refresh after midnight brings
// a new date, hence a new key and new queries, even with the same agency.
void TableauAccueil::renouveler(const std::optional<QString> &agence, const QDate &jour)
{
    const Cle cle{ agence, jour };
    // retranslate comes here at each refresh, and the queries themselves trigger refreshes.
    // Without this return, each result would replace the queries that produced it, and the page
    // would never settle.
    if (m_cle == cle)
        return;
    m_cle = cle;
    ++m_generations;
    // Called from a query's own change signal too: the old ones go once it has returned.
    if (m_proprietaire)
        m_proprietaire->deleteLater();
    // The old queries live until the event loop deletes their owner, but the pointers are dropped
    // now so that nothing reads the previous agency's figures. A late signal from them merely
    // causes one more refresh.
    m_proprietaire = nullptr;
    m_vivantes = {};
    // Without an agency the key is still recorded and counted, but no query is made; the sales and
    // stock parts are then computed from empty lists.
    if (!agence)
        return;
    // One owner for the whole set, so deleting this object is enough to end all the queries of a
    // generation.
    m_proprietaire = new QObject(this);
    m_vivantes = m_requetes.accueil(*agence, jour, m_proprietaire);
    for (RequeteVivante *vivante : std::initializer_list<RequeteVivante *>{
             m_vivantes.ventesDuJour, m_vivantes.ventesSemaine, m_vivantes.soldes, m_vivantes.lignesSemaine })
        connect(vivante, &RequeteVivante::change, this, &TableauAccueil::rafraichir);
}

// Refills the page from top to bottom. Each provider is read once at the start with a fallback, so
// the header, the cards and the charts of one pass agree on agency, rate and pending count.
void TableauAccueil::retranslate(const L &l)
{
    Fournisseurs &f = m_fournisseurs;
    const Session &session = f.sessionProvider();
    const Json &entreprise = session.entreprise();
    const QStringList couleurs = couleursEntreprise(entreprise);
    const QColor couleurTexte = texteSurDegrade(couleurs);
    const std::optional<QString> agence = f.agenceCouranteProvider().valeurOu(std::nullopt);
    const QList<AgenceResumee> agences = f.agencesProvider().valeurOu({});
    const qint64 enAttente = f.enAttenteProvider().valeurOu(0);
    const bool connecte = f.connecteProvider().valeurOu(false);
    const std::optional<TauxLocal> taux = f.tauxLocalProvider().valeurOu(std::nullopt);
    // The main currency falls back to CDF when the company has none recorded; the secondary one
    // simply stays empty.
    const QString principale = [&] {
        const QString code = texteDe(entreprise, "devise_principale");
        return code.isEmpty() ? QStringLiteral("CDF") : code;
    }();
    const QString secondaire = texteDe(entreprise, "devise_secondaire");
    // Shared by the day's total, the week's bars and the product ring, so that all three convert
    // with the same rate. Without a local rate it is built with none.
    const VersPrincipale conversion(principale, taux ? std::optional<Taux>(taux->taux) : std::nullopt);
    // The day is that of the device's time zone: an instant late in the evening in UTC may already
    // belong to tomorrow here.
    const QDate aujourdhui = m_fournisseurs.horlogeProvider().maintenant().toLocalTime().date();
    // Must run before any use of m_vivantes below, or this pass would show the figures of the
    // previous agency or day.
    renouveler(agence, aujourdhui);

    // Header.
    static_cast<FondEntete *>(m_entete)->definir(couleurs, m_cartes.constFirst()->parentWidget());
    for (QLabel *label : { m_salutation, m_entreprise, m_libelleJour, m_totalJour, m_tickets, m_soit }) {
        QPalette palette = label->palette();
        QColor couleur = couleurTexte;
        // The greeting and the total keep full opacity; the company line is drawn at 80 % and the
        // secondary lines at 85 %.
        if (label == m_entreprise)
            couleur.setAlphaF(0.8F);
        else if (label == m_libelleJour || label == m_tickets || label == m_soit)
            couleur.setAlphaF(0.85F);
        palette.setColor(QPalette::WindowText, couleur);
        label->setPalette(palette);
    }
    const QString nom = texteDe(session.utilisateur(), "nom");
    // Only the part before the first space is greeted. A name that is empty or begins with a space
    // gives an empty first word, and the general welcome text is shown instead.
    const QString premierMot = nom.section(u' ', 0, 0);
    m_salutation->setText(
        premierMot.isEmpty() ? l.t(TexteCommun::accueil) : l.t(u"Bonjour, ", u"Hello, ", u"Habari, ") + premierMot);

    m_etatSynchro->setVisible(connecte);
    const QColor puceTexte = enAttente > 0 ? CouleurTableau::chipAttenteTexte : CouleurTableau::chipAJourTexte;
    const QColor puceFond = enAttente > 0 ? CouleurTableau::chipAttenteFond : CouleurTableau::chipAJourFond;
    // The chip's labels get their colour here and not in the palette loop above, since a style
    // sheet colour wins over the palette. The selector relies on the object name etatSynchro.
    m_etatSynchro->setStyleSheet(QStringLiteral("#etatSynchro { background: %1; border-radius: 13px; }"
                                                "#etatSynchro QLabel { color: %2; font-weight: 600; }")
                                     .arg(css(puceFond), css(puceTexte)));
    m_iconeSynchro->setPixmap(
        Icones::pixmap(enAttente > 0 ? u"sync" : u"cloud_done", 16, puceTexte, devicePixelRatioF()));
    m_texteSynchro->setText(enAttente > 0 ? QString::number(enAttente) + l.t(u" à envoyer", u" to send", u" za kutuma")
                                          : l.t(u"Synchronisé", u"Synced", u"Imesawazishwa"));

    QString ligneEntreprise = texteDe(entreprise, "nom");
    if (ligneEntreprise.isEmpty())
        ligneEntreprise = QStringLiteral("Zendaro");
    if (agence) {
        // An agency whose id is not in the list, for instance while the list is still loading,
        // leaves the company name alone on the line.
        for (const AgenceResumee &a : agences) {
            if (a.id == *agence) {
                ligneEntreprise += QStringLiteral(" · ") + a.nom;
                break;
            }
        }
    }
    m_entreprise->setText(ligneEntreprise);

    // A lasting empty list gives both branches of the conditional below the same type, so the
    // query's rows are passed by reference without a copy. The other static lists in this method
    // serve the same purpose.
    static const std::vector<VenteDuJour> aucuneVente;
    const std::vector<VenteDuJour> *duJour = listeDe(m_vivantes.ventesDuJour);
    const TotalJour jour = totalDuJour(duJour ? *duJour : aucuneVente, conversion);
    m_libelleJour->setText(l.t(TexteCommun::ventesDuJour));
    m_totalJour->setText(montantAffiche(jour.total, principale));
    m_tickets->setText(l.pluriel(jour.tickets, TexteCommun::aucunTicket, TexteCommun::unTicket, TexteCommun::nTickets));
    // Stays empty without a second currency, and the whole "soit" line is then hidden rather than
    // shown blank.
    std::optional<qint64> enSeconde;
    if (!secondaire.isEmpty())
        enSeconde = conversion.versAutre(jour.total, secondaire);
    m_soit->setVisible(enSeconde.has_value());
    if (enSeconde)
        m_soit->setText(l.t(TexteCommun::soit) + montantAffiche(*enSeconde, secondaire));

    // Figure cards.
    static const std::vector<std::tuple<Article, Solde>> aucunSolde;
    const auto *soldes = listeDe(m_vivantes.soldes);
    const QList<AlerteStock> alertes = alertesStock(soldes ? *soldes : aucunSolde);
    // The list holds both kinds of alert, so low stock is the remainder: 10 alerts of which 3 are
    // out of stock put 3 on the first card and 7 on the second.
    const auto ruptures = std::count_if(alertes.begin(), alertes.end(), [](const AlerteStock &a) { return a.rupture; });
    remplirCarte(m_cartes.at(0), l.t(u"Ruptures", u"Out of stock", u"Zimeisha"), ruptures);
    remplirCarte(m_cartes.at(1), l.t(TexteCommun::stockFaible), alertes.size() - ruptures);
    remplirCarte(m_cartes.at(2), l.t(u"À envoyer", u"To send", u"Za kutuma"), enAttente);

    // Shown for this one status only; a missing or different one hides the banner.
    m_bandeau->setVisible(texteDe(entreprise, "statut") == u"en_analyse");

    // Seven days.
    const QDate premier = premierJourSemaine(aujourdhui);
    static const std::vector<VenteDuJour> aucuneVenteDuJour;
    const std::vector<VenteDuJour> *semaine = listeDe(m_vivantes.ventesSemaine);
    // Entry i is the total of the day `premier` + i. The labels below are built with the same
    // offsets, so bars and day names stay aligned.
    const std::array<qint64, 7> jours = ventesParJour(premier, semaine ? *semaine : aucuneVenteDuJour, conversion);
    DonneesBarres barres;
    barres.series.append(SerieBarres{ couleursSeries(couleurs), QList<qint64>(jours.begin(), jours.end()) });
    for (int i = 0; i < 7; ++i)
        barres.libelles.append(l.locale().toString(premier.addDays(i), QStringLiteral("ddd")));
    m_graphe->setDonnees(std::move(barres));
    titrerSection(m_sectionSemaine,
        l.t(u"Ventes des 7 derniers jours", u"Sales over the last 7 days", u"Mauzo ya siku 7 zilizopita"));

    // Sales by product.
    static const std::vector<LigneVendue> aucuneLigne;
    const auto *lignes = listeDe(m_vivantes.lignesSemaine);
    const QList<std::pair<QString, qint64>> produits = ventesParProduit(lignes ? *lignes : aucuneLigne, conversion);
    const QList<QColor> series = couleursSeries(couleurs);
    DonneesAnneau anneau;
    // The limit of 4 goes with the four colours listed; change both together. The first is the
    // company's own, or blue when it has none: the test is on `couleurs` because couleursSeries
    // would return its defaults and hide that case. The final part supplies the label and colour
    // for what is grouped as others.
    anneau.parts = partsPrincipales(produits,
        4,
        { couleurs.isEmpty() ? CouleurTableau::bleu : series.constFirst(),
            CouleurTableau::ambre,
            CouleurTableau::sarcelle,
            CouleurTableau::magenta },
        PartAnneau{ l.t(u"Autres", u"Others", u"Nyingine"), 0, CouleurTableau::autres });
    qint64 total = 0;
    // Summed from the parts actually drawn, so the centre agrees with the ring. The saturating sum
    // stops at the limit instead of wrapping round on overflow.
    for (const PartAnneau &part : std::as_const(anneau.parts))
        total = sommeSaturee(total, part.valeur);
    anneau.texteCentre = montantAffiche(total, principale);
    anneau.sousTexteCentre = l.t(u"au total", u"in total", u"jumla");
    anneau.texteVide = l.t(TexteCommun::aucuneVenteCeJour);
    m_anneau->setDonnees(std::move(anneau));
    titrerSection(m_sectionProduits,
        l.t(u"Ventes par produit · 7 jours", u"Sales by product · 7 days", u"Mauzo kwa bidhaa · siku 7"));

    // Stock alerts.
    titrerSection(m_sectionAlertes, l.t(u"Activités récentes", u"Recent activity", u"Shughuli za karibuni"));
    for (int i = 0; i < maxAlertes; ++i) {
        LigneListe *ligne = m_alertes.at(i);
        // With 2 alerts, rows 0 and 1 are shown and rows 2 to 5 hidden; with 9, all six are shown
        // and the last three alerts are left out. Hidden rows keep their old content, which is
        // replaced before they appear again.
        ligne->setVisible(i < alertes.size());
        if (i >= alertes.size())
            continue;
        const AlerteStock &a = alertes.at(i);
        ContenuLigne contenu;
        contenu.icone = a.rupture ? QStringLiteral("warning") : QStringLiteral("trending_down");
        contenu.couleur = a.rupture ? CouleurTableau::rupture : CouleurTableau::faible;
        contenu.iconeRonde = true;
        contenu.titre = a.article.nom;
        contenu.sousTitre = a.rupture ? l.t(TexteCommun::rupture) : l.t(TexteCommun::stockFaible);
        contenu.fin = Format::quantite(a.quantite.texte()) + u' ' + a.article.uniteBase;
        contenu.chevron = false;
        ligne->definirContenu(contenu);
    }
    // Tests the full list, so this line and the alert rows are never visible together.
    m_rienASignaler->setVisible(alertes.isEmpty());
    m_rienASignaler->setText(l.t(u"Rien à signaler.", u"Nothing to report.", u"Hakuna la kuripoti."));

    // Synchronisation card.
    std::optional<QString> derniere;
    // The query may not have answered yet, or may have found no stored date; both leave `derniere`
    // empty, and texteDerniereSynchro receives that absence as it is.
    if (m_derniereSynchro->aUneValeur() && m_derniereSynchro->valeur())
        derniere = m_derniereSynchro->valeur()->valeur;
    ContenuLigne synchro;
    synchro.icone = QStringLiteral("sync");
    synchro.titre = texteAlertes(l, enAttente);
    synchro.sousTitre = texteDerniereSynchro(derniere, l);
    synchro.chevron = true;
    m_ligneSynchro->definirContenu(synchro);
}

void TableauAccueil::ouvrirSynchro()
{
    // Shared by the "to send" card and the synchronisation row. Without a navigator for this
    // widget the tap does nothing.
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur)
        return;
    // Reached from a tap: nothing may leave it.
    try {
        // A new screen is built for each opening, so it starts from current data. A failure while
        // building or pushing it is logged and the dashboard stays in place.
        navigateur->pousser(new EcranSynchro(m_fournisseurs));
    } catch (const std::exception &e) {
        qWarning("Ouverture de la synchronisation : %s", e.what());
    }
}
