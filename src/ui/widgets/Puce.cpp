/*
 * Draws filter chips by hand and keeps one chosen in a row of them. RangeePuces gives each chip
 * its index in m_puces as its id in an exclusive QButtonGroup, so the group's checked id is both
 * the choice and the position in the list. User clicks reach choixChange through the group, while
 * choisir() emits it itself. The same row code serves a single line or a wrapping layout, told
 * apart by a cast to QHBoxLayout.
 */
#include "ui/widgets/Puce.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include "ui/theme/Style.h"
#include "ui/widgets/DispositionFlux.h"

Puce::Puce(const QString &libelle, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(libelle);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(police(font(), Typo::Corps, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

Puce::~Puce() = default;

void Puce::definirTeinte(const QColor &couleur)
{
    m_teinte = couleur;
    update();
}

QSize Puce::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(text()) + 2 * Espace::l, Hauteur::puce };
}

QSize Puce::minimumSizeHint() const
{
    return sizeHint();
}

void Puce::keyPressEvent(QKeyEvent *evenement)
{
    // QAbstractButton already clicks on Space; Return and Enter are added here and accepted so
    // that they don't also reach the parent.
    if (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) {
        evenement->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(evenement);
}

void Puce::paintEvent(QPaintEvent *)
{
    const ThemeEntreprise &t = themeCourant();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres a one-pixel outline on the pixel grid, keeping it sharp and
    // inside the widget.
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = cadre.height() / 2;
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        QColor teinte = m_teinte;
        teinte.setAlphaF(0.25F);
        p.setBrush(m_teinte.isValid() ? teinte : t.info.fond);
    } else {
        p.setPen(QPen(hasFocus() ? t.primaireLisible : t.bordure, hasFocus() ? 2.0 : 1.0));
        p.setBrush(t.surface);
    }
    p.drawRoundedRect(cadre, r, r);
    // A checked chip is filled without an outline, so its focus ring is a second pass. It is inset
    // by 1 with the radius reduced by 1 to stay parallel to the edge.
    if (isChecked() && hasFocus()) {
        p.setPen(QPen(t.primaireLisible, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cadre.adjusted(1, 1, -1, -1), r - 1, r - 1);
    }
    p.setFont(font());
    p.setPen(isChecked() ? (m_teinte.isValid() ? t.texte : t.info.texte) : (isEnabled() ? t.texte : t.texteSecondaire));
    p.drawText(rect(), Qt::AlignCenter, text());
}

RangeePuces::RangeePuces(QWidget *parent, Retour retour)
    : QWidget(parent)
    , m_disposition(
          retour == Retour::Oui ? static_cast<QLayout *>(new DispositionFlux(this, Espace::s)) : new QHBoxLayout(this))
    , m_groupe(new QButtonGroup(this))
{
    m_disposition->setContentsMargins(0, 0, 0, 0);
    if (auto *ligne = qobject_cast<QHBoxLayout *>(m_disposition)) {
        ligne->setSpacing(Espace::s);
        // This stretch stays last in the line and keeps the chips packed at the start.
        ligne->addStretch(1);
    }
    m_groupe->setExclusive(true);
    // idClicked fires for clicks, not for setChecked(), so checking a chip from code emits nothing
    // here.
    connect(m_groupe, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT choixChange(id); });
}

RangeePuces::~RangeePuces() = default;

void RangeePuces::definirPuces(const QList<std::pair<QString, QString>> &clesEtLibelles)
{
    for (Puce *p : std::as_const(m_puces)) {
        m_groupe->removeButton(p);
        delete p;
    }
    m_puces.clear();
    for (const auto &[cle, libelle] : clesEtLibelles) {
        auto *p = new Puce(libelle, this);
        p->setObjectName(cle);
        // The id must equal the chip's index, since cleChoisie() and the arrow keys use the
        // checked id to index m_puces.
        m_groupe->addButton(p, int(m_puces.size()));
        // Inserting at the current count keeps chips before the stretch: with two chips it sits at
        // index 2, and the third chip pushes it to 3.
        if (auto *ligne = qobject_cast<QHBoxLayout *>(m_disposition))
            ligne->insertWidget(int(m_puces.size()), p);
        else
            m_disposition->addWidget(p);
        m_puces.append(p);
    }
    // This doesn't emit choixChange; a caller that replaces the chips has to read the new choice
    // itself.
    if (!m_puces.isEmpty())
        m_puces.first()->setChecked(true);
}

void RangeePuces::reetiqueter(const QStringList &libelles)
{
    for (int i = 0; i < m_puces.size() && i < libelles.size(); ++i) {
        m_puces.at(i)->setText(libelles.at(i));
        m_puces.at(i)->updateGeometry();
    }
}

void RangeePuces::choisir(int index)
{
    // Choosing the current chip again emits nothing, so a listener may call back with the index it
    // received.
    if (index < 0 || index >= m_puces.size() || index == choix())
        return;
    m_puces.at(index)->setChecked(true);
    Q_EMIT choixChange(index);
}

int RangeePuces::choix() const
{
    return m_groupe->checkedId();
}

QString RangeePuces::cleChoisie() const
{
    const int i = choix();
    return i >= 0 ? m_puces.at(i)->objectName() : QString();
}

Puce *RangeePuces::puce(int index) const
{
    return index >= 0 && index < m_puces.size() ? m_puces.at(index) : nullptr;
}

int RangeePuces::nombre() const
{
    return int(m_puces.size());
}

void RangeePuces::keyPressEvent(QKeyEvent *evenement)
{
    const int pas = evenement->key() == Qt::Key_Right ? 1 : evenement->key() == Qt::Key_Left ? -1 : 0;
    if (pas != 0 && !m_puces.isEmpty()) {
        // The choice stops at the ends instead of wrapping: with three chips, Right on index 2
        // gives 3, bounded to 2, and choisir() then does nothing.
        const int suivant = qBound(0, choix() + pas, int(m_puces.size()) - 1);
        choisir(suivant);
        m_puces.at(suivant)->setFocus(Qt::TabFocusReason);
        evenement->accept();
        return;
    }
    QWidget::keyPressEvent(evenement);
}
