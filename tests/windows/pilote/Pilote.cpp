// Drives Zendaro.exe from inside its own process, for the tests under Wine: a Qt generic plugin that the test loads
// with QT_QPA_GENERIC_PLUGINS=pilote. It works the screens with mouse and key events as a user would, step by step,
// each step waiting for what the screen must show first, and writes a journal ("key=value" lines, UTF-8).
// Environment: ZENDARO_PILOTE_SCENARIO "premier" (login, PIN, first synchronisation, one cash sale), "reprise"
// (unlock with the PIN after a restart) or "refus" (the page about a refused secret store, then the window closed);
// ZENDARO_PILOTE_JOURNAL the journal's path; ZENDARO_PILOTE_SIGNAUX a folder:
// at "signal=<name>" the driver waits until the test has made the file <name> there (after a screenshot, or once the
// server holds the sale).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include <windows.h>

namespace
{

struct Etape {
    QString nom;
    std::function<bool()> prete; // what the screen must show before the step acts
    std::function<void()> agir;
    int delaiMs = 30000;
};

class Pilote final : public QObject
{
public:
    Pilote()
        : m_journal(qEnvironmentVariable("ZENDARO_PILOTE_JOURNAL"))
        , m_signaux(qEnvironmentVariable("ZENDARO_PILOTE_SIGNAUX"))
    {
        const QString scenario = qEnvironmentVariable("ZENDARO_PILOTE_SCENARIO");
        noter(QStringLiteral("scenario"), scenario);
        // Local time as the application sees it, against the system's zone.
        const QDateTime maintenant = QDateTime::currentDateTime();
        noter(QStringLiteral("decalage_local"), QString::number(maintenant.offsetFromUtc()));
        noter(
            QStringLiteral("decalage_systeme"), QString::number(QTimeZone::systemTimeZone().offsetFromUtc(maintenant)));
        // The image formats of photos and logos, WebP among them, from the plugins laid out beside the program.
        noter(QStringLiteral("formats"), QString::fromLatin1(QImageReader::supportedImageFormats().join(' ')));
        QByteArray webp = QByteArray::fromBase64("UklGRh4AAABXRUJQVlA4TBEAAAAvAkAAAAdQsIIUtP+BiOh/AAA=");
        QBuffer tampon(&webp);
        const QImage image = QImageReader(&tampon, "webp").read();
        noter(QStringLiteral("webp"),
            image.isNull() ? QStringLiteral("illisible")
                           : QStringLiteral("%1x%2 %3")
                                 .arg(image.width())
                                 .arg(image.height())
                                 .arg(image.pixel(0, 0), 8, 16, QLatin1Char('0')));
        if (scenario == u"premier")
            premier();
        else if (scenario == u"reprise")
            reprise();
        else if (scenario == u"refus")
            refus();
        m_minuterie.setInterval(100);
        connect(&m_minuterie, &QTimer::timeout, this, &Pilote::avancer);
        m_minuterie.start();
        m_chrono.start();
    }

private:
    void premier()
    {
        attendreSignal(QStringLiteral("connexion"), [this] { return ligne(u"code") && visible(u"seConnecter"); });
        ajouter(
            QStringLiteral("saisie_connexion"),
            [this] { return ligne(u"code") != nullptr; },
            [this] {
                taper(ligne(u"code"), QStringLiteral("demo"));
                taper(ligne(u"identifiant"), QStringLiteral("patron@demo.example"));
                taper(ligne(u"motDePasse"), QStringLiteral("patron123"));
                cliquer(visible(u"seConnecter"));
            });
        attendreSignal(QStringLiteral("pin"), [this] { return pin(u"creation"); });
        for (const char *nom : { "pin_choisi", "pin_confirme" }) {
            ajouter(
                QString::fromLatin1(nom),
                [this] { return pin(u"creation") != nullptr; },
                [this] {
                    QLineEdit *champ = pin(u"creation");
                    champ->clear();
                    taper(champ, QStringLiteral("2468"));
                    cliquer(dans(visible(u"creation"), u"valider"));
                });
        }
        attendreSignal(
            QStringLiteral("accueil"), [this] { return accueil(); }, 60000);
        ajouter(
            QStringLiteral("ouvrir_caisse"),
            [this] { return accueil(); },
            [this] { cliquer(visible(u"destination1")); });
        ajouter(
            QStringLiteral("toucher_article"),
            [this] { return carte(QStringLiteral("Riz parfumé")).isValid(); },
            [this] { cliquerEn(grille()->viewport(), carte(QStringLiteral("Riz parfumé")).center()); });
        attendreSignal(QStringLiteral("caisse"), [this] {
            QWidget *bouton = visible(u"ouvrirPanier");
            return bouton && bouton->isEnabled();
        });
        ajouter(
            QStringLiteral("ouvrir_panier"),
            [this] { return visible(u"ouvrirPanier") != nullptr; },
            [this] { cliquer(visible(u"ouvrirPanier")); });
        attendreSignal(QStringLiteral("panier"), [this] {
            QWidget *bouton = visible(u"encaisser");
            return bouton && bouton->isEnabled();
        });
        ajouter(
            QStringLiteral("encaisser"),
            [this] { return visible(u"encaisser") != nullptr; },
            [this] { cliquer(visible(u"encaisser")); });
        ajouter(
            QStringLiteral("vente"),
            [this] {
                auto *numero = qobject_cast<QLabel *>(visible(u"numeroVente"));
                return numero && !numero->text().isEmpty();
            },
            [this] { noter(QStringLiteral("numero"), qobject_cast<QLabel *>(visible(u"numeroVente"))->text()); });
        attendreSignal(QStringLiteral("vente"), [this] { return visible(u"numeroVente") != nullptr; });
        // The test answers once the server holds the sale that the till sent after recording it.
        attendreSignal(
            QStringLiteral("serveur"), [] { return true; }, 60000);
        fermer();
    }

    void reprise()
    {
        attendreSignal(QStringLiteral("verrou"), [this] { return pin(u"verrou"); });
        ajouter(
            QStringLiteral("pin_saisi"),
            [this] { return pin(u"verrou") != nullptr; },
            [this] {
                taper(pin(u"verrou"), QStringLiteral("2468"));
                cliquer(dans(visible(u"verrou"), u"valider"));
            });
        attendreSignal(
            QStringLiteral("accueil_reprise"), [this] { return accueil(); }, 60000);
        fermer();
    }

    void refus()
    {
        attendreSignal(QStringLiteral("refus"), [] { return pageCoffre(u"titreVide") && pageCoffre(u"messageVide"); });
        ajouter(
            QStringLiteral("fermer_page"),
            [] { return pageCoffre(u"messageVide") != nullptr; },
            [this] {
                noter(QStringLiteral("titre"), pageCoffre(u"titreVide")->text());
                noter(QStringLiteral("message"), pageCoffre(u"messageVide")->text().replace(u'\n', u' '));
                noter(QStringLiteral("fin"), QStringLiteral("ok"));
                fermerFenetre();
            });
    }

    void ajouter(QString nom, std::function<bool()> prete, std::function<void()> agir, int delaiMs = 30000)
    {
        m_etapes.push_back({ std::move(nom), std::move(prete), std::move(agir), delaiMs });
    }

    // Waits for the screen, in a window on screen, then asks the test for its part (a screenshot) and waits for its
    // answer.
    void attendreSignal(const QString &nom, std::function<bool()> prete, int delaiMs = 30000)
    {
        ajouter(
            QStringLiteral("avant_") + nom,
            [this, prete = std::move(prete)] { return prete() && fenetreMontree(); },
            [this, nom] { noter(QStringLiteral("signal"), nom); },
            delaiMs);
        ajouter(
            QStringLiteral("signal_") + nom,
            [this, nom] { return QFile::exists(QDir(m_signaux).filePath(nom)); },
            [] {},
            150000);
    }

    void fermer()
    {
        ajouter(
            QStringLiteral("fermer"),
            [] { return true; },
            [this] {
                noter(QStringLiteral("fin"), QStringLiteral("ok"));
                fermerFenetre();
            });
    }

    void avancer()
    {
        if (m_suivante >= m_etapes.size()) {
            m_minuterie.stop();
            return;
        }
        const Etape &etape = m_etapes[m_suivante];
        if (etape.prete()) {
            noter(QStringLiteral("etape"), etape.nom);
            ++m_suivante;
            m_chrono.restart();
            etape.agir();
            return;
        }
        if (m_chrono.elapsed() > etape.delaiMs) {
            m_minuterie.stop();
            noter(QStringLiteral("echec"), etape.nom);
            QStringList vus;
            for (QWidget *w : QApplication::allWidgets())
                if (w->isVisible() && !w->objectName().isEmpty())
                    vus << w->objectName();
            noter(QStringLiteral("visibles"), vus.join(u' '));
            fermerFenetre();
        }
    }

    // The host's window, which holds the application's.
    static HWND fenetreHote()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"application" && w->internalWinId())
                return GetAncestor(reinterpret_cast<HWND>(w->internalWinId()), GA_ROOT);
        return nullptr;
    }

    // Closing the host's window ends its message loop.
    static void fermerFenetre()
    {
        if (HWND fenetre = fenetreHote())
            PostMessageW(fenetre, WM_CLOSE, 0, 0);
    }

    // The host shows its window after the first frame, and Wine maps and paints it a moment later: a screenshot
    // taken at once is black. Shown for half a second is taken as on screen.
    bool fenetreMontree()
    {
        HWND fenetre = fenetreHote();
        if (!fenetre || !IsWindowVisible(fenetre)) {
            m_montree.invalidate();
            return false;
        }
        if (!m_montree.isValid())
            m_montree.start();
        return m_montree.elapsed() >= 500;
    }

    void noter(const QString &cle, const QString &valeur) const
    {
        QFile fichier(m_journal);
        if (fichier.open(QIODevice::Append))
            fichier.write((cle + u'=' + valeur + u'\n').toUtf8());
    }

    // The first visible widget of that name, inside `dans` when given.
    static QWidget *visible(QStringView nom, QWidget *dans = nullptr)
    {
        const QList<QWidget *> candidats = dans ? dans->findChildren<QWidget *>() : QApplication::allWidgets();
        for (QWidget *w : candidats)
            if (w->objectName() == nom && w->isVisible())
                return w;
        return nullptr;
    }

    static QWidget *dans(QWidget *parent, QStringView nom)
    {
        return parent ? visible(nom, parent) : nullptr;
    }

    static QLineEdit *ligne(QStringView nom)
    {
        return qobject_cast<QLineEdit *>(visible(nom));
    }

    // The PIN field of the PIN page in that mode ("creation" or "verrou").
    static QLineEdit *pin(QStringView mode)
    {
        return qobject_cast<QLineEdit *>(dans(visible(mode), u"pin"));
    }

    static bool accueil()
    {
        return visible(u"accueil") && visible(u"railNavigation") && visible(u"destination1");
    }

    // A text of the page about the secret store, once it says why the store is needed.
    static QLabel *pageCoffre(QStringView nom)
    {
        auto *texte = qobject_cast<QLabel *>(dans(visible(u"coffreIndisponible"), nom));
        return texte && !texte->text().isEmpty() ? texte : nullptr;
    }

    static QAbstractItemView *grille()
    {
        return qobject_cast<QAbstractItemView *>(visible(u"grilleArticles"));
    }

    // The till card of an article, in the grid's viewport.
    static QRect carte(const QString &nom)
    {
        QAbstractItemView *vue = grille();
        if (!vue || !vue->model())
            return {};
        for (int i = 0; i < vue->model()->rowCount(); ++i) {
            const QModelIndex index = vue->model()->index(i, 0);
            if (index.data(Qt::DisplayRole).toString() == nom)
                return vue->visualRect(index);
        }
        return {};
    }

    static void taper(QLineEdit *champ, const QString &texte)
    {
        champ->setFocus(Qt::OtherFocusReason);
        for (const QChar c : texte) {
            const int touche = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.isLetter() ? Qt::Key_A : Qt::Key_unknown;
            QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, QString(c));
            QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, QString(c));
            QApplication::sendEvent(champ, &appui);
            QApplication::sendEvent(champ, &relache);
        }
    }

    static void cliquer(QWidget *w)
    {
        if (w)
            cliquerEn(w, w->rect().center());
    }

    static void cliquerEn(QWidget *w, QPoint point)
    {
        const QPointF local(point);
        const QPointF global(w->mapToGlobal(point));
        QMouseEvent appui(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent relache(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &appui);
        QApplication::sendEvent(w, &relache);
    }

    QString m_journal;
    QString m_signaux;
    std::vector<Etape> m_etapes;
    std::size_t m_suivante = 0;
    QTimer m_minuterie;
    QElapsedTimer m_chrono;
    QElapsedTimer m_montree;
};

}

class PiloteZendaro final : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "pilote.json")

public:
    QObject *create(const QString &cle, const QString &) override
    {
        return cle.compare(u"pilote", Qt::CaseInsensitive) == 0 ? new Pilote : nullptr;
    }
};

#include "Pilote.moc"
