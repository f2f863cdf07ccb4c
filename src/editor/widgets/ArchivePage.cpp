/*
 * Builds the Archive tab and keeps it in step with the job shown in the shared EditorDocument.
 * Show fills the controls from the job with their signals blocked, so filling never counts as an
 * edit. After that, each text change, button and context-menu action writes into the document at
 * once, and actions that change rows refill the grid through fillGrid. StringGridArchClick is the
 * common refresh: it enables the source controls only while the job has sources and loads EditX
 * with the selected row's exclusions. The exclusion check box is derived from the job rather than
 * stored, and while it is checked every exclusion edit is copied to all sources.
 */
#include "ArchivePage.h"

#include "editor/EditorDocument.h"
#include "editor/PageTexts.h"
#include "editor/widgets/EditSource.h"
#include "editor/widgets/JobGrid.h"
#include "editor/widgets/PageContext.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/widgets/DialogRunner.h"
#include "shared/ConstStr.h"
#include "shared/widgets/FormBuilders.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pelvo {

using namespace zentavo::forms;

ArchivePage::ArchivePage(PageContext &context, TFormSource &sourceDialog, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_sourceDialog(sourceDialog)
{
    setObjectName(QStringLiteral("TabSheetArch"));
    createControls();
}

void ArchivePage::createControls()
{
    auto *layout = new QVBoxLayout(this);
    GroupBoxArch = groupBox(this, "GroupBoxArch", QStringLiteral("Archive filename"));
    const PathRow archive = pathRow(GroupBoxArch, "EditArch", "ButtonBrowse");
    EditArch = archive.edit;
    ButtonBrowse = archive.browse;
    ButtonBrowse->setText(QStringLiteral("Browse"));
    layout->addWidget(GroupBoxArch);

    GroupBoxSource = groupBox(this, "GroupBoxSource", QStringLiteral("Filelist to archiving"));
    auto *sources = new QGridLayout(GroupBoxSource);
    StringGridArch = makeJobGrid(GroupBoxSource, "StringGridArch",
                                 {QStringLiteral("Files/Folders"), QStringLiteral("Exclusions")});
    StringGridArch->setColumnWidth(0, 330);
    // The grid spans rows 0 to 2, so the three buttons stand in a column beside it.
    sources->addWidget(StringGridArch, 0, 0, 3, 1);

    QStyle *look = style();
    const auto listButton = [&](const char *name, const QString &hint, QStyle::StandardPixmap icon) {
        QPushButton *button = pushButton(GroupBoxSource, name, QString());
        button->setIcon(commandIcon(look, icon));
        button->setToolTip(hint);
        return button;
    };
    BitBtnAdd = listButton("BitBtnAdd", QStringLiteral("Add"), QStyle::SP_FileDialogNewFolder);
    BitBtnEdit = listButton("BitBtnEdit", QStringLiteral("Edit"), QStyle::SP_FileDialogContentsView);
    BitBtnDel = listButton("BitBtnDel", QStringLiteral("Delete"), QStyle::SP_TrashIcon);
    sources->addWidget(BitBtnAdd, 0, 1);
    sources->addWidget(BitBtnEdit, 1, 1);
    sources->addWidget(BitBtnDel, 2, 1, Qt::AlignTop);

    auto *exclusions = new QHBoxLayout;
    LabelX = label(GroupBoxSource, "LabelX", QStringLiteral("Exclusions"));
    EditX = lineEdit(GroupBoxSource, "EditX");
    LabelX->setBuddy(EditX);
    LabelSeparator = label(GroupBoxSource, "LabelSeparator", QStringLiteral("list separator"));
    exclusions->addWidget(LabelX);
    exclusions->addWidget(EditX, 1);
    exclusions->addWidget(LabelSeparator);
    sources->addLayout(exclusions, 3, 0, 1, 2);
    CheckBoxExclude = checkBox(GroupBoxSource, "CheckBoxExclude", QStringLiteral("Apply to the full filelist"));
    sources->addWidget(CheckBoxExclude, 4, 0, 1, 2);
    layout->addWidget(GroupBoxSource, 1);

    auto *comment = new QHBoxLayout;
    LabelZ = label(this, "LabelZ", QStringLiteral("Comment"));
    EditZ = lineEdit(this, "EditZ");
    LabelZ->setBuddy(EditZ);
    comment->addWidget(LabelZ);
    comment->addWidget(EditZ, 1);
    layout->addLayout(comment);

    // Each action lives on the grid with a widget shortcut context. Insert, F2 and Delete
    // therefore act only while the grid has focus, and Delete typed in a line edit stays an
    // ordinary key.
    const auto popupItem
        = [this](const char *name, const QString &caption, const QKeySequence &key, void (ArchivePage::*handler)()) {
              QAction *action = named(new QAction(caption, StringGridArch), name);
              action->setShortcut(key);
              action->setShortcutContext(Qt::WidgetShortcut);
              connect(action, &QAction::triggered, this, handler);
              StringGridArch->addAction(action);
              return action;
          };
    // Captions are taken from the buttons' tooltips so that menu and buttons read alike.
    PopupSourceAdd
        = popupItem("PopupSourceAdd", BitBtnAdd->toolTip(), QKeySequence(Qt::Key_Insert), &ArchivePage::BitBtnAddClick);
    PopupSourceEdit
        = popupItem("PopupSourceEdit", BitBtnEdit->toolTip(), QKeySequence(Qt::Key_F2), &ArchivePage::BitBtnEditClick);
    PopupSourceDel
        = popupItem("PopupSourceDel", BitBtnDel->toolTip(), QKeySequence(Qt::Key_Delete), &ArchivePage::BitBtnDelClick);
    // With ActionsContextMenu, the same three actions form the grid's right-click menu.
    StringGridArch->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(EditArch, &QLineEdit::textChanged, this, &ArchivePage::EditArchChange);
    connect(EditX, &QLineEdit::textChanged, this, &ArchivePage::EditXChange);
    connect(EditZ, &QLineEdit::textChanged, this, &ArchivePage::EditZChange);
    connect(CheckBoxExclude, &QCheckBox::clicked, this, &ArchivePage::CheckBoxExcludeClick);
    connect(StringGridArch, &QTableWidget::currentCellChanged, this, &ArchivePage::StringGridArchClick);
    // A double-click edits only while Edit is enabled, that is while the job has sources.
    connect(StringGridArch, &QTableWidget::cellDoubleClicked, this, [this] {
        if (BitBtnEdit->isEnabled())
            BitBtnEditClick();
    });
    connect(BitBtnAdd, &QPushButton::clicked, this, &ArchivePage::BitBtnAddClick);
    connect(BitBtnEdit, &QPushButton::clicked, this, &ArchivePage::BitBtnEditClick);
    connect(BitBtnDel, &QPushButton::clicked, this, &ArchivePage::BitBtnDelClick);
    connect(ButtonBrowse, &QPushButton::clicked, this, &ArchivePage::ButtonBrowseClick);
    for (QWidget *control : std::initializer_list<QWidget *>{EditArch, ButtonBrowse, StringGridArch, BitBtnAdd,
                                                             BitBtnEdit, BitBtnDel, EditX, CheckBoxExclude, EditZ})
        m_context.watchKeys(control);
}

void ArchivePage::Show()
{
    const TBlock *block = m_context.document.currentBlock();
    {
        // Blocked so that filling does not run EditArchChange and EditZChange, which would write
        // the shown text back into the job.
        const QSignalBlocker quietName(EditArch);
        const QSignalBlocker quietComment(EditZ);
        EditArch->setText(block ? block->GetStr(ArchiveName) : QString());
        EditZ->setText(block ? block->GetStr(Comment) : QString());
    }
    // A job is shown on its first source.
    fillGrid(0);
    // The box is not stored: it shows whether one set of exclusions serves every source.
    const bool allEqual = block
        && std::all_of(block->Exclusions.begin(), block->Exclusions.end(),
                       [block](const QString &line) { return line == block->Exclusions.constFirst(); });
    // Exclusions {"*.tmp", "*.tmp"} check the box, and {"*.tmp", ""} leave it clear. An empty list
    // passes all_of, so a job shown without sources gets it checked. No job leaves it clear.
    CheckBoxExclude->setChecked(allEqual);
    // Sets the buttons and EditX for the row fillGrid selected.
    StringGridArchClick();
}

void ArchivePage::SetJobEnabled(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{EditArch, ButtonBrowse, StringGridArch, BitBtnAdd,
                                                             BitBtnEdit, BitBtnDel, EditX, CheckBoxExclude, EditZ})
        control->setEnabled(enabled);
    // Enabling everything would also turn on Edit, Delete and EditX for a job without sources. The
    // refresh turns them back off.
    if (enabled)
        StringGridArchClick();
}

int ArchivePage::gridRow() const
{
    const TBlock *block = m_context.document.currentBlock();
    const int row = StringGridArch->currentRow();
    if (!block || block->Sources.isEmpty())
        return -1;
    // A current row of -1 (none selected) becomes 0, and one past the end becomes the last. With 3
    // sources, -1 gives 0 and 7 gives 2.
    return std::clamp(row, 0, int(block->Sources.size()) - 1);
}

void ArchivePage::fillGrid(int row)
{
    const TBlock *block = m_context.document.currentBlock();
    // Blocked so that setCurrentCell does not run StringGridArchClick halfway through. Callers
    // refresh afterwards.
    const QSignalBlocker quiet(StringGridArch);
    const int rows = block ? int(block->Sources.size()) : 0;
    StringGridArch->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        StringGridArch->setItem(i, 0, new QTableWidgetItem(block->Sources.at(i)));
        // value gives an empty cell for a source that has no exclusions line.
        StringGridArch->setItem(i, 1, new QTableWidgetItem(block->Exclusions.value(i)));
    }
    // A grid refilled with fewer rows keeps a row that exists.
    if (rows > 0)
        StringGridArch->setCurrentCell(std::clamp(row, 0, rows - 1), 0);
}

void ArchivePage::EditArchChange()
{
    m_context.document.setText(ArchiveName, EditArch->text());
}

void ArchivePage::EditZChange()
{
    m_context.document.setText(Comment, EditZ->text());
}

void ArchivePage::EditXChange()
{
    const int row = gridRow();
    if (row < 0)
        return;
    m_context.document.setExclusions(row, EditX->text());
    // The cell is updated in place rather than by refilling, so the selection and the focus in
    // EditX stay as they are.
    if (QTableWidgetItem *cell = StringGridArch->item(row, 1))
        cell->setText(EditX->text());
    if (CheckBoxExclude->isChecked())
        applyExclusionsToAll();
}

void ArchivePage::applyExclusionsToAll()
{
    const TBlock *block = m_context.document.currentBlock();
    const QString text = EditX->text();
    // Each line goes through setExclusions, whose equality check marks the jobs changed only for
    // lines that really differ.
    for (int i = 0; i < int(block->Exclusions.size()); ++i) {
        m_context.document.setExclusions(i, text);
        if (QTableWidgetItem *cell = StringGridArch->item(i, 1))
            cell->setText(text);
    }
}

void ArchivePage::CheckBoxExcludeClick()
{
    if (CheckBoxExclude->isChecked() && m_context.document.currentBlock())
        applyExclusionsToAll();
    EditX->setEnabled(true);
    StringGridArchClick();
}

void ArchivePage::StringGridArchClick()
{
    const TBlock *block = m_context.document.currentBlock();
    const bool haveSources = block && !block->Sources.isEmpty();
    for (QWidget *control : std::initializer_list<QWidget *>{BitBtnEdit, BitBtnDel, EditX, CheckBoxExclude})
        control->setEnabled(haveSources);
    PopupSourceEdit->setEnabled(haveSources);
    PopupSourceDel->setEnabled(haveSources);
    const QSignalBlocker quiet(EditX);
    // haveSources guarantees gridRow is not -1 here. Blocking EditX keeps this display from
    // running EditXChange and writing back.
    EditX->setText(haveSources ? block->Exclusions.value(gridRow()) : QString());
}

std::optional<QString> ArchivePage::askSource(const QString &current)
{
    // One dialog serves both Add and Edit. It is preloaded with the row's source, or empty for
    // Add.
    m_sourceDialog.EditWhat->setText(current);
    if (platform::runDialog(m_sourceDialog) != QDialog::Accepted)
        return std::nullopt;
    return m_sourceDialog.EditWhat->text();
}

void ArchivePage::BitBtnAddClick()
{
    const TBlock *block = m_context.document.currentBlock();
    if (!block)
        return;
    if (const std::optional<QString> source = askSource(QString())) {
        // While the box is checked, a new source takes the first line's exclusions. All lines stay
        // equal, so the box is still checked on the next Show.
        const bool shared = CheckBoxExclude->isChecked() && !block->Exclusions.isEmpty();
        const QString exclusions = shared ? block->Exclusions.constFirst() : QString();
        m_context.document.addSource(*source, exclusions);
        // block still points at the same job, so its size already counts the new source. Going
        // from 2 to 3 sources selects row 2, the new one.
        fillGrid(int(block->Sources.size()) - 1);
    }
    // Also run after a cancel, to restore the button states and EditX.
    StringGridArchClick();
}

void ArchivePage::BitBtnEditClick()
{
    const TBlock *block = m_context.document.currentBlock();
    const int row = gridRow();
    if (!block || row < 0)
        return;
    if (const std::optional<QString> source = askSource(block->Sources.at(row))) {
        m_context.document.setSource(row, *source);
        fillGrid(row);
    }
    StringGridArchClick();
}

void ArchivePage::BitBtnDelClick()
{
    const int row = gridRow();
    if (row < 0)
        return;
    m_context.document.removeSource(row);
    // fillGrid clamps the row. Deleting row 2 of 3 selects the new last row 1, and deleting the
    // only source leaves the grid empty.
    fillGrid(row);
    StringGridArchClick();
}

void ArchivePage::ButtonBrowseClick()
{
    const QString current = EditArch->text();
    // A save dialog: the archive is usually named before it exists.
    platform::FileRequest request;
    request.mode = platform::FileRequest::Mode::Save;
    request.title = GroupBoxArch->title();
    request.folder = PickerStart(current);
    request.fileName = platform::fileNamePart(current);
    request.filter = zentavo::sFilterArch + QStringLiteral(" (*.zip)");
    request.defaultSuffix = QStringLiteral("zip");
    const std::optional<QString> chosen = platform::prompter().fileName(request);
    // A cancel, or the same name chosen again, changes nothing.
    if (!chosen || *chosen == current)
        return;
    // setText emits textChanged, so EditArchChange has already stored the name in the job before
    // the next line.
    EditArch->setText(*chosen);
    EditArch->setModified(true);
}

} // namespace pelvo
