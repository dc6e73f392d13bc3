/*
 * Shows sales figures for a choice of years and of a month range, which lives in m_annees,
 * m_moisDu and m_moisAu. Each tap that changes the choice ends in charger(), which redraws as
 * busy, awaits the server's answer, stores it in m_donnees or an error in m_erreur, and redraws.
 * retranslate() writes texts, colours, visibility and charts from those members, so language,
 * choice and load state share one drawing path. Two rules hold it together: m_annees is never
 * empty, and m_moisDu never exceeds m_moisAu.
 */
#include "ui/ecrans/statistiques/EcranStatistiques.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "domaine/Format.h"
#include "donnees/api/ClientApi.h"
#include "donnees/session/DevisePrix.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/ecrans/statistiques/CaseMois.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/CouleursTableau.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Affichage.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/CarteChiffre.h"
#include "ui/widgets/Puce.h"
#include "ui/widgets/RangeeEmpilable.h"
#include "ui/widgets/Vignette.h"
#include "ui/widgets/graphiques/GraphiqueAnneau.h"
#include "ui/widgets/graphiques/GraphiqueBarres.h"

namespace
{

// The chips end at the current year: with 2025 as the current year they run from 2022 to 2025.
constexpr int anneesOffertes = 4;

// The company colours, or the two defaults, then the fixed ones; `n` colours taken round that list.
QList<QColor> paletteCategories(const QStringList &couleursEntreprise, qsizetype n)
{
    // The five fixed colours are appended in both cases, so the list is never empty and the modulo
    // below never divides by zero.
    QList<QColor> base;
    if (couleursEntreprise.isEmpty()) {
        base = { CouleurTableau::bleu, CouleurTableau::violet };
    } else {
        for (const QString &c : couleursEntreprise)
            base.append(couleurHex(c));
    }
    base += QList<QColor>{
        CouleurTableau::vert, CouleurTableau::ambre, CouleurTableau::ciel, CouleurTableau::rose, CouleurTableau::ardoise
    };
    QList<QColor> resultat;
    // With two company colours the list holds seven entries, so for n = 9 the entries at index 7
    // and 8 repeat the two company colours.
    for (qsizetype i = 0; i < n; ++i)
        resultat.append(base.at(i % base.size()));
    return resultat;
}

OptionsBarres optionsMois()
{
    // The rod width is only a starting value: retranslate() sets it again from the number of
    // months shown.
    OptionsBarres options;
    options.facteurSommet = 1.0;
    options.largeurTige = 14;
    options.rayon = 4;
    options.coinsBasArrondis = false;
    options.hauteur = 170;
    return options;
}

OptionsAnneau optionsCategories()
{
    OptionsAnneau options;
    options.boite = 140;
    options.epaisseur = 30;
    options.rayonTrou = 38;
    options.ecart = 2;
    options.marqueurRond = true;
    options.partEnColonne = false;
    return options;
}

CarteChiffre *chiffre(const char *nom, QWidget *parent)
{
    auto *carte = new CarteChiffre(CarteChiffre::Forme::montant, parent);
    carte->setObjectName(QString::fromLatin1(nom));
    return carte;
}

void remplirChiffre(
    CarteChiffre *carte, const QString &libelle, const QString &valeur, const std::optional<QString> &evolution)
{
    // The evolution is passed on even when empty, because the same card is filled again at each
    // redraw and may have had one before.
    carte->definirLibelle(libelle);
    carte->definirValeur(valeur);
    carte->definirEvolution(evolution);
}

QLabel *carre(const QColor &couleur, QWidget *parent)
{
    // The image has 20 x 20 real pixels at ratio 2, so it measures 10 x 10 in the painter's units
    // and stays sharp on a dense screen. The ratio has to be set before the painter opens, or the
    // square would cover only a quarter of the image.
    QPixmap image(QSize(10, 10) * 2);
    image.setDevicePixelRatio(2);
    // A new pixmap has undefined content; without this fill the corners outside the rounded square
    // could show anything.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    p.drawRoundedRect(QRectF(0, 0, 10, 10), 3, 3);
    // Painting must end before the pixmap is handed to the label.
    p.end();
    auto *label = new QLabel(parent);
    label->setPixmap(image);
    return label;
}

}

// The screen opens on the current month of the current year, in local time. Members are
// initialised in the order of their declaration, not of this list: m_anneeCourante must stay
// declared before m_annees, m_moisDu before m_moisAu, and each parent widget such as m_resultats
// or m_carteMois before the widgets built inside it.
EcranStatistiques::EcranStatistiques(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_anneeCourante(fournisseurs.horlogeProvider().maintenant().toLocalTime().date().year())
    , m_annees{ m_anneeCourante }
    , m_moisDu(fournisseurs.horlogeProvider().maintenant().toLocalTime().date().month())
    , m_moisAu(m_moisDu)
    , m_actualiser(new Bouton(Bouton::Style::Texte, QString(), this))
    , m_modeUnMois(new Puce(QString(), this))
    , m_modeIntervalleBouton(new Puce(QString(), this))
    , m_titreAnnees(new QLabel(this))
    , m_progression(new QProgressBar(this))
    , m_texteErreur(new QLabel(this))
    , m_resultats(new QWidget(this))
    , m_chiffreVentes(chiffre("chiffreVentes", m_resultats))
    , m_chiffreBenefice(chiffre("chiffreBenefice", m_resultats))
    , m_carteMois(new Carte(m_resultats))
    , m_titreMois(new QLabel(m_carteMois))
    , m_legendeAnnees(new QWidget(m_carteMois))
    , m_grapheMois(new GraphiqueBarres(optionsMois(), m_carteMois))
    , m_carteCategories(new Carte(m_resultats))
    , m_anneauCategories(new GraphiqueAnneau(optionsCategories(), m_carteCategories))
    , m_aucuneCategorie(new QLabel(m_carteCategories))
    , m_chiffreTotal(chiffre("chiffreTotal", m_resultats))
    , m_chiffreStock(chiffre("chiffreStock", m_resultats))
    , m_carteMeilleurs(new Carte(m_resultats))
{
    setObjectName(QStringLiteral("EcranStatistiques"));
    m_actualiser->setObjectName(QStringLiteral("actualiser"));
    m_actualiser->definirIcone(QStringLiteral("refresh"));
    m_modeUnMois->setObjectName(QStringLiteral("modeUnMois"));
    m_modeIntervalleBouton->setObjectName(QStringLiteral("modeIntervalle"));
    m_progression->setObjectName(QStringLiteral("chargement"));
    // A range from 0 to 0 makes the bar an endless busy mark, since the progress of a request
    // isn't known.
    m_progression->setRange(0, 0);
    m_progression->setTextVisible(false);
    m_progression->setFixedHeight(4);
    m_texteErreur->setObjectName(QStringLiteral("erreur"));
    m_texteErreur->setAlignment(Qt::AlignCenter);
    m_texteErreur->setWordWrap(true);
    m_resultats->setObjectName(QStringLiteral("resultats"));
    m_carteMois->setObjectName(QStringLiteral("carteParMois"));
    m_titreMois->setObjectName(QStringLiteral("titreParMois"));
    m_titreMois->setFont(police(font(), Typo::Titre, QFont::Bold));
    m_legendeAnnees->setObjectName(QStringLiteral("legendeAnnees"));
    m_grapheMois->setObjectName(QStringLiteral("grapheParMois"));
    m_carteCategories->setObjectName(QStringLiteral("carteCategories"));
    m_anneauCategories->setObjectName(QStringLiteral("repartitionCategories"));
    m_aucuneCategorie->setObjectName(QStringLiteral("aucuneCategorie"));
    m_carteMeilleurs->setObjectName(QStringLiteral("carteMeilleurs"));
    m_titreAnnees->setFont(police(font(), Typo::Corps, QFont::DemiBold));

    // The period card.
    auto *periode = new Carte(this);
    periode->setObjectName(QStringLiteral("periode"));
    periode->colonne()->setSpacing(Espace::s);
    auto *modes = new QHBoxLayout;
    modes->setSpacing(Espace::s);
    modes->addWidget(m_modeUnMois);
    modes->addWidget(m_modeIntervalleBouton);
    modes->addStretch(1);
    auto *ligneModes = new QWidget(periode);
    ligneModes->setLayout(modes);
    modes->setContentsMargins(0, 0, 0, 0);
    periode->ajouter(ligneModes);
    periode->ajouter(m_titreAnnees);
    auto *ligneAnnees = new QWidget(periode);
    auto *annees = new QHBoxLayout(ligneAnnees);
    annees->setContentsMargins(0, 0, 0, 0);
    annees->setSpacing(Espace::s);
    for (int annee = m_anneeCourante - anneesOffertes + 1; annee <= m_anneeCourante; ++annee) {
        // retranslate() turns this text back into the year, so it must stay a bare number.
        auto *puce = new Puce(QString::number(annee), ligneAnnees);
        puce->setObjectName(QStringLiteral("annee_") + QString::number(annee));
        annees->addWidget(puce);
        m_puceAnnees.append(puce);
        connect(puce, &Puce::clicked, this, [this, annee] { basculerAnnee(annee); });
    }
    annees->addStretch(1);
    periode->ajouter(ligneAnnees);
    auto *grilleMois = new QWidget(periode);
    auto *grille = new QGridLayout(grilleMois);
    grille->setContentsMargins(0, Espace::xs, 0, 0);
    grille->setSpacing(6);
    // The buttons are appended in month order, so month m is at index m - 1; retranslate() relies
    // on it.
    for (int mois = 1; mois <= 12; ++mois) {
        auto *bouton = new CaseMois(grilleMois);
        bouton->setObjectName(QStringLiteral("mois_") + QString::number(mois));
        bouton->setMinimumHeight(34);
        // Six to a row at the narrowest window: the theme's button minimum (48 px and its padding) would make the
        // row wider than a phone; the cell paints itself, so it needs no padding.
        bouton->setStyleSheet(QStringLiteral("QPushButton { min-width: 36px; padding: 0px; }"));
        bouton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // January to June fill row 0 and July to December row 1: month 7 gives 6 / 6 = 1 and 6 % 6
        // = 0, the first cell of the second row.
        grille->addWidget(bouton, (mois - 1) / 6, (mois - 1) % 6);
        m_boutonsMois.append(bouton);
        connect(bouton, &QPushButton::clicked, this, [this, mois] { choisirMois(mois); });
    }
    periode->ajouter(grilleMois);
    // Only choosing the other segment changes the mode; a tap on the chosen one leaves it chosen.
    connect(m_modeUnMois, &Puce::clicked, this, [this] { m_modeIntervalle ? choisirMode(false) : rafraichir(); });
    connect(
        m_modeIntervalleBouton, &Puce::clicked, this, [this] { m_modeIntervalle ? rafraichir() : choisirMode(true); });

    // The results.
    auto *resultats = new QVBoxLayout(m_resultats);
    resultats->setContentsMargins(0, 0, 0, 0);
    resultats->setSpacing(Espace::m);
    // Two amounts side by side need their whole width: on a window narrower than that (a phone, large amounts) the
    // cards of a row stack instead of widening the page past the window.
    auto *rangeeVentes = new RangeeEmpilable(m_resultats);
    rangeeVentes->setObjectName(QStringLiteral("rangeeVentes"));
    rangeeVentes->definirEspacement(Espace::m);
    rangeeVentes->ajouter(m_chiffreVentes, 1);
    rangeeVentes->ajouter(m_chiffreBenefice, 1);
    resultats->addWidget(rangeeVentes);
    auto *enteteMois = new QHBoxLayout;
    enteteMois->setContentsMargins(0, 0, 0, 0);
    enteteMois->addWidget(m_titreMois, 1);
    enteteMois->addWidget(m_legendeAnnees);
    auto *ligneTitreMois = new QWidget(m_carteMois);
    ligneTitreMois->setLayout(enteteMois);
    m_carteMois->ajouter(ligneTitreMois);
    m_carteMois->ajouter(m_grapheMois);
    // Built with the legend widget as parent, this layout becomes its layout; retranslate()
    // fetches it from there to empty and refill it.
    auto *legende = new QHBoxLayout(m_legendeAnnees);
    legende->setContentsMargins(0, 0, 0, 0);
    legende->setSpacing(Espace::xs);
    resultats->addWidget(m_carteMois);
    m_carteCategories->ajouter(m_anneauCategories);
    m_carteCategories->ajouter(m_aucuneCategorie);
    resultats->addWidget(m_carteCategories);
    auto *rangeeTotaux = new RangeeEmpilable(m_resultats);
    rangeeTotaux->setObjectName(QStringLiteral("rangeeTotaux"));
    rangeeTotaux->definirEspacement(Espace::m);
    rangeeTotaux->ajouter(m_chiffreTotal, 1);
    rangeeTotaux->ajouter(m_chiffreStock, 1);
    resultats->addWidget(rangeeTotaux);
    resultats->addWidget(m_carteMeilleurs);

    ajouter(m_actualiser);
    ajouter(periode);
    ajouter(m_progression);
    ajouter(m_texteErreur);
    ajouter(m_resultats);

    // The desktop's pull-down: the refresh button, and F5, load again without changing the choice.
    connect(m_actualiser, &Bouton::clicked, this, [this] { charger(); });
    auto *raccourci = new QShortcut(QKeySequence::Refresh, this);
    connect(raccourci, &QShortcut::activated, this, [this] { charger(); });
    // This signal only redraws from what is already held; it sends no request.
    connect(&fournisseurs.rafraichirProvider(), &SignalChangement::change, this, &EcranStatistiques::rafraichir);
    // The first load is queued, so it starts from the event loop once the constructor has
    // returned. The guarded pointer covers a screen destroyed before then.
    QPointer<EcranStatistiques> moi(this);
    QMetaObject::invokeMethod(
        this,
        [moi] {
            if (moi)
                moi->charger();
        },
        Qt::QueuedConnection);
}

EcranStatistiques::~EcranStatistiques() = default;

QList<int> EcranStatistiques::annees() const
{
    // A QSet has no order of its own. The sort matters to callers: the last entry is taken as the
    // latest year and the one before it as the year to compare with.
    QList<int> liste(m_annees.begin(), m_annees.end());
    std::sort(liste.begin(), liste.end());
    return liste;
}

int EcranStatistiques::moisDu() const
{
    return m_moisDu;
}

int EcranStatistiques::moisAu() const
{
    return m_moisAu;
}

bool EcranStatistiques::modeIntervalle() const
{
    return m_modeIntervalle;
}

bool EcranStatistiques::chargement() const
{
    // True from the start of a load until the latest one ends; an overtaken load doesn't reset it.
    return m_occupe;
}

const std::optional<Statistiques> &EcranStatistiques::donnees() const
{
    // Empty until a first answer has been read. Neither a new load nor a failed one clears it, so
    // the former figures stay on screen meanwhile.
    return m_donnees;
}

void EcranStatistiques::choisirMode(bool intervalle)
{
    // Going back to one month keeps the start of the range: March to June becomes March. Going to
    // a range keeps the current month as both ends, and the next tap sets a new start.
    m_modeIntervalle = intervalle;
    m_attenteFin = false;
    if (!intervalle)
        m_moisAu = m_moisDu;
    charger();
}

void EcranStatistiques::choisirMois(int mois)
{
    // In range mode taps go in pairs. A tap on March gives 3 to 3 and waits for an end; a tap on
    // June then gives 3 to 6, while a tap on January swaps the ends and gives 1 to 3. A third tap
    // starts a new range. Each tap loads, even the first of a pair, so the single month shows
    // while the end is awaited.
    if (!m_modeIntervalle) {
        m_moisDu = m_moisAu = mois;
    } else if (m_attenteFin) {
        // The old start becomes the end before it is overwritten; the other order would lose it.
        // Tapping the same month twice takes the other branch and closes a range of one month.
        if (mois < m_moisDu) {
            m_moisAu = m_moisDu;
            m_moisDu = mois;
        } else {
            m_moisAu = mois;
        }
        m_attenteFin = false;
    } else {
        m_moisDu = m_moisAu = mois;
        m_attenteFin = true;
    }
    charger();
}

void EcranStatistiques::basculerAnnee(int annee)
{
    // The change is tried on a copy so that m_annees is never empty, even briefly: retranslate()
    // takes the last chosen year without a test. remove() tells whether the year was there, which
    // makes this a toggle: from 2024 and 2025, a tap on 2024 leaves 2025, and another brings it
    // back.
    QSet<int> copie = m_annees;
    if (!copie.remove(annee))
        copie.insert(annee);
    if (copie.isEmpty()) {
        // The only year chosen stays chosen; the chip shows it again.
        rafraichir();
        return;
    }
    m_annees = copie;
    charger();
}

QCoro::Task<> EcranStatistiques::charger()
{
    // Each load takes its own number, and the member keeps that of the latest. If load 4 is
    // waiting when a tap starts load 5, the answer to 4 finds 5 in the member and is dropped,
    // whichever arrives first.
    const quint64 generation = ++m_generation;
    // The screen can be destroyed while the coroutine is suspended, so this pointer is tested
    // after the wait before any member is touched.
    QPointer<EcranStatistiques> moi(this);
    Fournisseurs &fournisseurs = m_fournisseurs;
    const QList<int> choisies = annees();
    const int du = m_moisDu;
    const int au = m_moisAu;
    // Busy is set and the old error cleared before the redraw, so the screen shows the new load
    // before the request is made.
    m_occupe = true;
    m_erreur.reset();
    rafraichir();

    std::optional<nlohmann::ordered_json> reponse;
    std::exception_ptr erreur;
    // The call itself and the wait are both inside the try, so an exception from either is caught.
    // It is only kept here: turning it into a message needs the screen, which may be gone by now.
    try {
        QCoro::Task<nlohmann::ordered_json> appel = fournisseurs.apiProvider().statistiques(choisies, du, au);
        reponse = co_await std::move(appel);
    } catch (...) {
        erreur = std::current_exception();
    }
    // Closed meanwhile, or a newer choice is loading: this answer and its error are dropped.
    if (!moi || generation != m_generation)
        co_return;
    if (reponse) {
        m_donnees = Statistiques::lire(*reponse);
        // The best-seller rows belong to the previous answer; clearing the flag makes the next
        // redraw build them again.
        m_meilleursAJour = false;
    } else if (erreur) {
        // The texts may not be found, so the pointer is tested and an empty string stands in for
        // the offline message.
        const L *l = L::chercher(this);
        m_erreur = messageErreur(erreur, l ? l->t(TexteCommun::internetNecessaire) : QString(), "Statistiques");
    }
    // Reached by the latest load only, after success or failure alike.
    m_occupe = false;
    rafraichir();
}

QColor EcranStatistiques::couleurAnnee(int annee) const
{
    // A year that isn't chosen gets an invalid colour. Among the chosen ones the latest takes the
    // first palette colour and the others follow their rank: for 2023, 2024 and 2025, 2025 has the
    // company's colour, 2023 amber and 2024 the second of the list. A year's colour can therefore
    // change with the choice.
    const QList<int> liste = annees();
    if (liste.isEmpty() || !m_annees.contains(annee))
        return {};
    if (annee == liste.constLast())
        return paletteCategories(couleursEntreprise(m_fournisseurs.sessionProvider().entreprise()), 1).constFirst();
    // The four chips leave at most three years besides the latest, so those colours don't repeat;
    // the modulo keeps the index in range should more years be chosen by a direct call.
    static const QColor autres[] = { CouleurTableau::ambre, CouleurTableau::sarcelle, CouleurTableau::magenta };
    return autres[liste.indexOf(annee) % 3];
}

void EcranStatistiques::retranslate(const L &l)
{
    const Session &session = m_fournisseurs.sessionProvider();
    const QString principale = devisePrincipale(session);
    const QStringList couleurs = couleursEntreprise(session.entreprise());
    const ThemeEntreprise &theme = themeCourant();
    const QList<int> choisies = annees();

    definirTitre(l.t(TexteCommun::statistiques));
    m_actualiser->setText(l.t(TexteCommun::actualiser));
    m_actualiser->definirOccupe(m_occupe);
    m_modeUnMois->setText(l.t(u"Un mois", u"One month", u"Mwezi mmoja"));
    m_modeIntervalleBouton->setText(l.t(u"De … à …", u"From … to …", u"Kuanzia … hadi …"));
    // Both chips are set from the mode, whatever the click did to their own checked state.
    m_modeUnMois->setChecked(!m_modeIntervalle);
    m_modeIntervalleBouton->setChecked(m_modeIntervalle);
    m_titreAnnees->setText(l.t(u"Années", u"Years", u"Miaka"));
    for (Puce *puce : std::as_const(m_puceAnnees)) {
        const int annee = puce->text().toInt();
        puce->setChecked(m_annees.contains(annee));
        puce->definirTeinte(couleurAnnee(annee));
    }
    for (int mois = 1; mois <= 12; ++mois) {
        CaseMois *bouton = m_boutonsMois.at(mois - 1);
        // Only the month of this date is printed; the year and the day are arbitrary.
        bouton->setText(l.locale().toString(QDate(2000, mois, 1), QStringLiteral("MMM")));
        // For March to June, months 3 and 6 are the ends and 4 and 5 lie inside. A single month is
        // both ends at once, with nothing inside.
        const bool borne = mois == m_moisDu || mois == m_moisAu;
        const bool dedans = mois > m_moisDu && mois < m_moisAu;
        const QColor fond = borne ? theme.primaire : dedans ? theme.info.fond : theme.surfaceConteneurPlusHaute;
        const QColor texte = borne ? theme.surPrimaire : dedans ? theme.info.texte : theme.texteSecondaire;
        bouton->definir(fond, texte, borne || dedans);
    }

    // The bar is for a load with no figures to show yet. Once an answer is held, the figures stay
    // and the refresh button alone marks the load.
    m_progression->setVisible(m_occupe && !m_donnees);
    m_texteErreur->setVisible(m_erreur.has_value());
    m_texteErreur->setText(m_erreur.value_or(QString()));
    m_resultats->setVisible(m_donnees.has_value());
    // Everything below reads the answer, and the results are hidden without one.
    if (!m_donnees)
        return;
    const Statistiques &s = *m_donnees;
    const int derniere = choisies.constLast();
    // The comparison is with the next lower chosen year, not the calendar year before: with 2022
    // and 2025 chosen, 2025 is set against 2022. A single chosen year has no comparison.
    const std::optional<int> precedente =
        choisies.size() > 1 ? std::optional<int>(choisies.at(choisies.size() - 2)) : std::nullopt;
    const auto evolution = [&](qint64 courant, qint64 precedent) -> std::optional<QString> {
        if (!precedente)
            return std::nullopt;
        // Mind the order: evolutionPourcent() takes the earlier amount first, this lambda the
        // current one. It can also give no percentage, and then no change is shown.
        const std::optional<qint64> p = evolutionPourcent(precedent, courant);
        if (!p)
            return std::nullopt;
        // The sign is written apart and the number made positive, so that a fall doesn't carry two
        // signs: -12 against 2024 reads as "− 12 %" followed by the year. Zero takes the plus
        // sign.
        return (*p < 0 ? QStringLiteral("−") : QStringLiteral("+")) + u' ' + QString::number(*p < 0 ? -*p : *p)
            + QStringLiteral(" %") + l.t(u" sur ", u" vs ", u" ukilinganisha na ") + QString::number(*precedente);
    };

    // The 0 given when there is no earlier year is never used, as the lambda returns before
    // reading it.
    remplirChiffre(m_chiffreVentes,
        l.t(u"Ventes ", u"Sales ", u"Mauzo ") + QString::number(derniere),
        montantAffiche(s.ventes(derniere), principale),
        evolution(s.ventes(derniere), precedente ? s.ventes(*precedente) : 0));
    // The card is filled even when hidden, so it needs no separate path when a later answer brings
    // a margin.
    m_chiffreBenefice->setVisible(s.aUneMarge());
    remplirChiffre(m_chiffreBenefice,
        l.t(u"Bénéfice ", u"Profit ", u"Faida ") + QString::number(derniere),
        montantAffiche(s.marge(derniere), principale),
        evolution(s.marge(derniere), precedente ? s.marge(*precedente) : 0));

    // Sales by month, one rod per chosen year.
    m_carteMois->setVisible(!s.parMois.isEmpty());
    m_titreMois->setText(l.t(u"Ventes par mois", u"Sales by month", u"Mauzo kwa mwezi"));
    QLayout *legende = m_legendeAnnees->layout();
    // takeAt() hands over the layout item but not its widget, so both are deleted here. Without
    // this, each redraw would add another set of squares and years.
    while (QLayoutItem *element = legende->takeAt(0)) {
        delete element->widget();
        delete element;
    }
    // The labels and each series run over the same months, so value i of a series belongs to label
    // i: March to June gives four labels and four values per year.
    DonneesBarres barres;
    for (int mois = m_moisDu; mois <= m_moisAu; ++mois)
        barres.libelles.append(l.locale().toString(QDate(2000, mois, 1), QStringLiteral("MMM")));
    for (const int annee : choisies) {
        SerieBarres serie{ { couleurAnnee(annee) }, {} };
        for (int mois = m_moisDu; mois <= m_moisAu; ++mois)
            serie.valeurs.append(s.ventes(annee, mois));
        barres.series.append(serie);
        // The square takes its colour from the same method as the rods, which keeps the legend in
        // step with the chart.
        legende->addWidget(carre(couleurAnnee(annee), m_legendeAnnees));
        auto *texte = new QLabel(QString::number(annee), m_legendeAnnees);
        texte->setFont(police(font(), Typo::Legende));
        legende->addWidget(texte);
    }
    OptionsBarres options = m_grapheMois->options();
    // Up to six months get wide rods, more get narrow ones: January to June differ by 5 and give
    // 14, January to July differ by 6 and give 6.
    options.largeurTige = m_moisAu - m_moisDu < 6 ? 14 : 6;
    m_grapheMois->setOptions(options);
    m_grapheMois->setDonnees(std::move(barres));

    // Categories.
    titrerSection(
        m_carteCategories, l.t(u"Répartition des ventes par catégorie", u"Sales by category", u"Mauzo kwa aina"));
    const qint64 total = s.totalCategories();
    // Exactly one of the ring and the message is visible, decided by the same total that the total
    // card shows further down.
    m_anneauCategories->setVisible(total != 0);
    m_aucuneCategorie->setVisible(total == 0);
    m_aucuneCategorie->setText(l.t(TexteCommun::aucuneVenteCeJour));
    // One colour per category is asked for, so the index used for the parts is valid for both
    // lists.
    const QList<QColor> couleursCategories = paletteCategories(couleurs, s.parCategorie.size());
    DonneesAnneau anneau;
    for (qsizetype i = 0; i < s.parCategorie.size(); ++i)
        anneau.parts.append(
            { s.parCategorie.at(i).nom, s.parCategorie.at(i).chiffreAffaires, couleursCategories.at(i) });
    anneau.texteVide = l.t(TexteCommun::aucuneVenteCeJour);
    m_anneauCategories->setDonnees(std::move(anneau));

    remplirChiffre(m_chiffreTotal, l.t(TexteCommun::total), montantAffiche(total, principale), std::nullopt);
    // An answer without a stock value hides the card; the 0 below only fills it while hidden.
    m_chiffreStock->setVisible(s.valeurStock.has_value());
    remplirChiffre(m_chiffreStock,
        l.t(u"Valeur du stock", u"Stock value", u"Thamani ya hifadhi"),
        montantAffiche(s.valeurStock.value_or(0), principale),
        std::nullopt);

    titrerSection(
        m_carteMeilleurs, l.t(u"Produits les plus vendus", u"Best-selling products", u"Bidhaa zinazouzwa zaidi"));
    // This needs an answer in m_donnees, which the early return above ensures.
    remplirMeilleurs(l);
}

void EcranStatistiques::remplirMeilleurs(const L &l)
{
    // Rows are made again only for a new answer or a new language; a plain redraw keeps them (and their photos).
    const QString langue = l.nomLocale();
    // The language is kept as a property on the list itself, so it disappears with the rows it
    // describes. The null test covers the first call, before any list exists.
    if (m_meilleursAJour && m_listeMeilleurs && m_listeMeilleurs->property("langue").toString() == langue)
        return;
    // Deleting the widget deletes its rows and takes it out of the card's layout. On the first
    // call the pointer is null and delete does nothing.
    delete m_listeMeilleurs;
    m_listeMeilleurs = new QWidget(m_carteMeilleurs);
    m_listeMeilleurs->setObjectName(QStringLiteral("listeMeilleurs"));
    m_listeMeilleurs->setProperty("langue", langue);
    auto *colonne = new QVBoxLayout(m_listeMeilleurs);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::s);
    const QString principale = devisePrincipale(m_fournisseurs.sessionProvider());
    const Statistiques &s = *m_donnees;
    // With no best seller the message is the only row, since the loop below doesn't run.
    if (s.meilleurs.isEmpty()) {
        auto *vide = new QLabel(l.t(TexteCommun::aucuneVenteCeJour), m_listeMeilleurs);
        vide->setObjectName(QStringLiteral("aucunMeilleur"));
        colonne->addWidget(vide);
    }
    for (qsizetype i = 0; i < s.meilleurs.size(); ++i) {
        // The article and the quantity may be absent from the answer and then show a dash; the
        // amount is always printed.
        const Statistiques::Meilleur &m = s.meilleurs.at(i);
        auto *ligne = new QWidget(m_listeMeilleurs);
        ligne->setObjectName(QStringLiteral("meilleur_") + QString::number(i));
        auto *rangee = new QHBoxLayout(ligne);
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->setSpacing(Espace::m);
        rangee->addWidget(new Vignette(m_fournisseurs, m.photo, 44, ligne));
        auto *textes = new QVBoxLayout;
        textes->setSpacing(0);
        auto *titre = new QLabel(m.article.value_or(QStringLiteral("—")), ligne);
        titre->setObjectName(QStringLiteral("article"));
        titre->setFont(police(font(), Typo::Corps, QFont::DemiBold));
        auto *quantite = new QLabel(
            m.quantite ? QStringLiteral("× ") + Format::quantite(*m.quantite) : QStringLiteral("× —"), ligne);
        quantite->setObjectName(QStringLiteral("quantite"));
        // A palette role rather than a fixed colour, so the muted text follows a change of
        // palette.
        quantite->setForegroundRole(QPalette::PlaceholderText);
        textes->addWidget(titre);
        textes->addWidget(quantite);
        // The texts take all the spare width, which pushes the amount to the right edge.
        rangee->addLayout(textes, 1);
        auto *montant = new QLabel(montantAffiche(m.chiffreAffaires, principale), ligne);
        montant->setObjectName(QStringLiteral("montant"));
        montant->setFont(police(font(), Typo::Corps, QFont::Bold));
        rangee->addWidget(montant);
        colonne->addWidget(ligne);
    }
    m_carteMeilleurs->ajouter(m_listeMeilleurs);
    // Set once the rows are complete; it holds until charger() stores another answer.
    m_meilleursAJour = true;
}
