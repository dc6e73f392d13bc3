/*
 * Gives a combo box a minimum width counted in characters, and paints its frame and label in two
 * steps so that the text can be shortened in between. Both the size and the text area come from
 * the style, which accounts for the frame and the arrow.
 */
#include "ui/widgets/ListeDeroulante.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

ListeDeroulante::ListeDeroulante(QWidget *parent)
    : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(6);
}

ListeDeroulante::~ListeDeroulante() = default;

QSize ListeDeroulante::minimumSizeHint() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Only the text area: with an "x" 7 pixels wide and a minimum length of 6 it is 42 wide, and
    // the style adds the rest.
    const QSize texte(
        fontMetrics().horizontalAdvance(QLatin1Char('x')) * minimumContentsLength(), fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, texte, this).expandedTo(minimumSize());
}

void ListeDeroulante::paintEvent(QPaintEvent *)
{
    QStylePainter peintre(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    peintre.drawComplexControl(QStyle::CC_ComboBox, option);
    // Without a current entry the placeholder takes the place of the text, in its own brush.
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    // An icon takes its width and a gap of 4 from the left: an area of 100 with a 16-pixel icon
    // leaves 80, and the text is cut to 78.
    QRect zone = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!option.currentIcon.isNull())
        zone.setLeft(zone.left() + option.iconSize.width() + 4);
    // The style draws the label one pixel in from each side of that area.
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, zone.width() - 2);
    peintre.drawControl(QStyle::CE_ComboBoxLabel, option);
}
