/*
 * Builds a Qt window from a form template and turns what its controls report into calls of the
 * dialog's own handlers. Build creates the controls, keeps the first one of each non-zero id in a
 * map, shows the window and then runs OnInitDialog. The item methods look a control up by id and
 * Qt type; without a match setters do nothing and getters return a neutral value such as empty
 * text, 0 or -1. EndDialog hides a modal window, which DoModal then deletes, while a modeless one
 * is deleted later and reported through OnClosed. Click, Type, Choose and Scroll call the same
 * handlers from code.
 */
#include "platform/ui/form_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/ui/bitmap_impl.h"
#include "platform/ui/keyed_art.h"
#include "platform/ui/png_art.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace ui {

namespace {

// The top-level window a dialog owned by `window` stays over; null without one.
QWidget* TopLevelOf(const Window* window) {
  return window && window->Internal() && window->Internal()->widget ? window->Internal()->widget->window() : nullptr;
}

// One hook shared by the whole program and empty until set. DoModal and EndDialog both test it, so
// it must not change while a modal dialog is open.
FormDialog::ModalHook& Hook() {
  static FormDialog::ModalHook hook;
  return hook;
}

// Control texts are Latin-1, one byte per character: byte 0xE9 becomes U+00E9 and Bytes turns it
// back. Characters outside Latin-1 do not survive Bytes, and c_str() ends the text at its first
// zero byte.
QString Text(const std::string& text) { return QString::fromLatin1(text.c_str()); }
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

// Esc and the close box ask the dialog, which decides; a resizable one hears of its size.
class FormWindow : public QDialog {
 public:
  FormWindow(QWidget* parent, bool resizable, std::function<void()> cancel, std::function<void(QSize)> resized)
      : QDialog(parent, resizable ? Qt::Dialog : Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
        cancel_(std::move(cancel)),
        resized_(std::move(resized)) {}
  // Does not call QDialog::reject, so the window stays open unless the cancel handler ends the
  // dialog.
  void reject() override { cancel_(); }
  void closeEvent(QCloseEvent* event) override {
    // An accepted close event would hide the window without EndDialog, leaving timers running and
    // the result unset.
    event->ignore();
    cancel_();
  }
  void resizeEvent(QResizeEvent* event) override {
    QDialog::resizeEvent(event);
    // Empty for a fixed-size dialog. For a resizable one, the first report can come from show() in
    // Build, before OnInitDialog has run.
    if (resized_) resized_(size());
  }

 private:
  std::function<void()> cancel_;
  std::function<void(QSize)> resized_;
};

// Reports a multi-line edit's loss of the focus.
class FocusWatch : public QObject {
 public:
  explicit FocusWatch(std::function<void()> lost) : lost_(std::move(lost)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) lost_();
    // False lets the event go on to the edit, which needs it to hide its caret.
    return false;
  }

 private:
  std::function<void()> lost_;
};

}  // namespace

struct FormDialog::Impl {
  QPointer<FormWindow> window;
  // The first control of each id; an owner's window may take the controls with it.
  std::map<int, QPointer<QWidget>> items;
  std::map<int, std::unique_ptr<QTimer>> timers;   // outlive a closed window
  // Event filters belong to this list, not to the edits they watch, so they must stay here as long
  // as the window lives.
  std::vector<std::unique_ptr<FocusWatch>> watches;
  bool modal = false;
  int result = 0;

  template <class T>
  T* Item(int id) const {
    // Gives null for an unknown id, for a control already deleted and for one of another type.
    // Callers can therefore try one type after another without checking first.
    auto found = items.find(id);
    return found == items.end() ? nullptr : qobject_cast<T*>(found->second.data());
  }
};

FormDialog::FormDialog(FormTemplate layout) : layout_(std::move(layout)), impl_(std::make_unique<Impl>()) {}

FormDialog::~FormDialog() {
  for (auto& [id, timer] : impl_->timers) timer->stop();
  delete impl_->window.data();
}

// Shared by DoModal and CreateModeless. The result is OnInitDialog's; neither caller uses it, and
// CreateModeless asks IsCreated instead because OnInitDialog may already have closed the window.
bool FormDialog::Build(Window* owner, bool modal) {
  QWidget* parent = TopLevelOf(owner);
  const bool resizable = layout_.minimumSize.cx > 0;
  auto* window = new FormWindow(parent, resizable, [this] { OnCancel(); },
                                resizable ? std::function<void(QSize)>([this](QSize client) {
                                  OnSize({client.width(), client.height()});
                                })
                                          : std::function<void(QSize)>());
  // Stored before controls are made and the window is shown, since handlers called from then on
  // reach the window through this pointer.
  impl_->window = window;
  impl_->modal = modal;
  impl_->items.clear();
  window->setWindowTitle(Text(layout_.caption));
  QFont font(QString::fromStdString(layout_.font));
  font.setPointSize(layout_.pointSize);
  window->setFont(font);
  const QFontMetrics metrics(font);
  const int cx = metrics.averageCharWidth(), cy = metrics.height();
  auto pixels = [cx, cy](const Rect& du) {
    // Width and height are scaled on their own, not as the difference of scaled edges, so rounding
    // down can leave neighbouring items a pixel apart.
    return QRect(du.left * cx / kDialogUnitsX, du.top * cy / kDialogUnitsY, du.Width() * cx / kDialogUnitsX,
                 du.Height() * cy / kDialogUnitsY);
  };
  const QSize size(layout_.size.cx * cx / kDialogUnitsX, layout_.size.cy * cy / kDialogUnitsY);
  if (resizable) {
    // The minimum size is in pixels, unlike the template's size, which is in dialog units.
    window->setMinimumSize(layout_.minimumSize.cx, layout_.minimumSize.cy);
    // Takes the larger value in each direction: 300 x 200 with a minimum of 320 x 180 opens at 320
    // x 200.
    window->resize(size.expandedTo(window->minimumSize()));
  } else {
    window->setFixedSize(size);
  }
  QButtonGroup* radios = nullptr;
  for (const FormItem& item : layout_.items) {
    QWidget* control = nullptr;
    const int id = item.id;
    // Another kind of item ends the group: Radio, Radio, Static, Radio makes one group of two and
    // one of one. The order of the template's items therefore decides which buttons exclude each
    // other.
    if (item.kind != FormItemKind::Radio) radios = nullptr;
    switch (item.kind) {
      case FormItemKind::Static: control = new QLabel(Text(item.text), window); break;
      case FormItemKind::GroupBox: control = new QGroupBox(Text(item.text), window); break;
      case FormItemKind::Button:
      case FormItemKind::DefaultButton: {
        auto* button = new QPushButton(Text(item.text), window);
        // Push buttons in a QDialog are auto-default, so Enter would press the one with the focus
        // instead of the DefaultButton item.
        button->setAutoDefault(false);
        button->setDefault(item.kind == FormItemKind::DefaultButton);
        // With the window as context the connection ends when the window is deleted. The id is
        // captured by value because the loop variable is gone by the time of the click.
        QObject::connect(button, &QPushButton::clicked, window, [this, id] { OnCommand(id, FORM_CLICKED); });
        control = button;
        break;
      }
      case FormItemKind::Radio: {
        // Radio buttons listed one after another form one group.
        if (!radios) radios = new QButtonGroup(window);
        auto* radio = new QRadioButton(Text(item.text), window);
        radios->addButton(radio);
        QObject::connect(radio, &QRadioButton::clicked, window, [this, id] { OnCommand(id, FORM_CLICKED); });
        control = radio;
        break;
      }
      case FormItemKind::DropDown:
      case FormItemKind::EditableDropDown: {
        auto* list = new QComboBox(window);
        list->setEditable(item.kind == FormItemKind::EditableDropDown);
        // By default, Enter in an editable list would add the typed text as a new entry.
        list->setInsertPolicy(QComboBox::NoInsert);
        // The activated signal comes from the user's choice alone. SelectListItem therefore stays
        // silent, and Choose has to call OnCommand itself.
        QObject::connect(list, &QComboBox::activated, window, [this, id] { OnCommand(id, FORM_SELECTION_CHANGED); });
        if (list->lineEdit())
          QObject::connect(list->lineEdit(), &QLineEdit::textEdited, window, [this, id] { OnCommand(id, FORM_TEXT_CHANGED); });
        control = list;
        break;
      }
      case FormItemKind::Edit: {
        auto* edit = new QLineEdit(Text(item.text), window);
        // Unlike textChanged, textEdited is not sent for setText, so a handler may call
        // SetItemText without being called again.
        QObject::connect(edit, &QLineEdit::textEdited, window, [this, id] { OnCommand(id, FORM_TEXT_CHANGED); });
        control = edit;
        break;
      }
      case FormItemKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(Text(item.text), window);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        impl_->watches.push_back(std::make_unique<FocusWatch>([this, id] { OnCommand(id, FORM_FOCUS_LOST); }));
        edit->installEventFilter(impl_->watches.back().get());
        control = edit;
        break;
      }
      case FormItemKind::VScroll: {
        auto* bar = new QScrollBar(Qt::Vertical, window);
        // The dialog moves the thumb itself: each action is reported and the bar put back.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, window, [this, id, bar](int action) {
          int code = FORM_SCROLL_OTHER;
          switch (action) {
            case QAbstractSlider::SliderSingleStepSub: code = FORM_SCROLL_LINE_UP; break;
            case QAbstractSlider::SliderSingleStepAdd: code = FORM_SCROLL_LINE_DOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = FORM_SCROLL_PAGE_UP; break;
            case QAbstractSlider::SliderPageStepAdd: code = FORM_SCROLL_PAGE_DOWN; break;
            case QAbstractSlider::SliderMove: code = FORM_SCROLL_THUMB; break;
            default: break;
          }
          const int before = bar->value();
          OnScroll(id, code, bar->sliderPosition());
          // Qt copies the slider position into the value after this handler. From 5, a line down
          // proposes 6: if OnScroll does nothing, the position goes back to 5 and the value stays;
          // if it calls SetScrollPos(7), the bar keeps 7. A dragged thumb is left where the user
          // put it.
          if (code != FORM_SCROLL_THUMB && bar->value() == before) bar->setSliderPosition(before);
        });
        control = bar;
        break;
      }
      case FormItemKind::Spin: {
        auto* spin = new QSpinBox(window);
        // This signal also follows changes made by the program, so SetItemText, or a SetSpinRange
        // that moves the value, reports FORM_TEXT_CHANGED here.
        QObject::connect(spin, &QSpinBox::valueChanged, window, [this, id] { OnCommand(id, FORM_TEXT_CHANGED); });
        control = spin;
        break;
      }
    }
    control->setGeometry(pixels(item.rect));
    // Items with id 0, typically fixed texts, cannot be reached later. With a repeated id the
    // later control is shown and reports its events, but the item methods find the first.
    if (id != 0 && !impl_->items.count(id)) impl_->items[id] = control;
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
  }
  // Modality has to be set before show(); Qt does not apply it to a window already visible.
  window->setModal(modal);
  window->show();
  const bool initialised = OnInitDialog();
  // Lays the controls out again now that OnInitDialog has filled them, unless it closed the
  // window.
  if (resizable && impl_->window) OnSize(ClientSize());
  return initialised;
}

// Runs the dialog to its end and returns the value given to EndDialog, or 0 if it was not called.
// With a hook set, the hook drives the dialog and no event loop is started.
int FormDialog::DoModal(Window* owner) {
  impl_->result = 0;
  Build(owner, true);
  if (Hook()) {
    Hook()(*this);
  } else if (impl_->window) {
    impl_->result = impl_->window->exec();
  }
  // The controls go with the window, so the item methods find nothing after this. A dialog must
  // copy its input into its own fields before DoModal returns.
  delete impl_->window.data();
  return impl_->result;
}

bool FormDialog::CreateModeless(Window* owner) {
  if (IsCreated()) return true;
  Build(owner, false);
  return IsCreated();
}

// Stores the result and stops the timers even when there is no window. What follows depends on how
// the window was opened.
void FormDialog::EndDialog(int result) {
  impl_->result = result;
  for (auto& [id, timer] : impl_->timers) timer->stop();
  FormWindow* window = impl_->window.data();
  if (!window) return;
  if (impl_->modal) {
    // Leaves the loop started by exec() in DoModal; under a hook there is no such loop. The window
    // is just hidden, so the calling handler can still read its controls.
    if (!Hook()) window->done(result);
    window->hide();
    return;
  }
  // A modeless window goes once the handler that closes it has returned.
  window->hide();
  // The call often comes from a signal of one of this window's own controls, which an immediate
  // delete would destroy in the middle of its work.
  window->deleteLater();
  // Cleared at once, not when Qt deletes the window, so OnClosed already sees IsCreated() as false
  // and a new window may be created.
  impl_->window = nullptr;
  OnClosed();
}

bool FormDialog::IsCreated() const { return !impl_->window.isNull(); }
bool FormDialog::IsVisible() const { return impl_->window && impl_->window->isVisible(); }

bool FormDialog::StaysOver(const Window& window) const {
  const QWidget* owner = TopLevelOf(&window);
  // Compares top-level windows, so the answer is the same for a child window and for the frame
  // around it.
  return impl_->window && owner && impl_->window->parentWidget() == owner;
}

// The types tried here exclude one another, so at most one line acts. Group boxes and lists that
// are not editable keep their text.
void FormDialog::SetItemText(int id, const std::string& text) {
  if (auto* label = impl_->Item<QLabel>(id)) label->setText(Text(text));
  if (auto* button = impl_->Item<QAbstractButton>(id)) button->setText(Text(text));
  if (auto* edit = impl_->Item<QLineEdit>(id)) edit->setText(Text(text));
  if (auto* edit = impl_->Item<QPlainTextEdit>(id)) edit->setPlainText(Text(text));
  if (auto* list = impl_->Item<QComboBox>(id); list && list->isEditable()) list->setEditText(Text(text));
  // Text that is not a number counts as 0, and the spin box then limits the value to its range.
  if (auto* spin = impl_->Item<QSpinBox>(id)) spin->setValue(QString::fromLatin1(text.c_str()).toInt());
}

std::string FormDialog::ItemText(int id) const {
  if (auto* label = impl_->Item<QLabel>(id)) return Bytes(label->text());
  if (auto* button = impl_->Item<QAbstractButton>(id)) return Bytes(button->text());
  if (auto* edit = impl_->Item<QLineEdit>(id)) return Bytes(edit->text());
  if (auto* edit = impl_->Item<QPlainTextEdit>(id)) return Bytes(edit->toPlainText());
  if (auto* list = impl_->Item<QComboBox>(id)) return Bytes(list->currentText());
  if (auto* spin = impl_->Item<QSpinBox>(id)) return std::to_string(spin->value());
  return {};
}

void FormDialog::ShowDialog(bool shown) {
  if (FormWindow* window = impl_->window.data()) window->setVisible(shown);
}

void FormDialog::ShowItem(int id, bool shown) {
  if (auto* control = impl_->Item<QWidget>(id)) control->setVisible(shown);
}

bool FormDialog::IsItemShown(int id) const {
  auto* control = impl_->Item<QWidget>(id);
  // Reads the item's own hidden flag; isVisible() would also be false while the whole dialog is
  // hidden.
  return control && !control->isHidden();
}

void FormDialog::SetItemColours(int id, COLORREF text, COLORREF background) {
  auto* label = impl_->Item<QLabel>(id);
  if (!label) return;
  // A COLORREF holds red in its lowest byte and blue in the third: 0x00FF8000 gives red 0, green
  // 0x80, blue 0xFF, so "#0080ff".
  const auto name = [](COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF).name(); };
  label->setAutoFillBackground(true);
  label->setStyleSheet(QString("color: %1; background-color: %2;").arg(name(text), name(background)));
}

// Composes the picture on a pixmap of the label's present size, so an item resized later needs
// another call. FORM_FACE puts keyed art on the dialog's own colour; another background goes
// behind the PNG's own transparency.
void FormDialog::SetItemPicture(int id, int resourceId, int x, int y, COLORREF background) {
  auto* label = impl_->Item<QLabel>(id);
  if (!label) return;
  QImage art;
  QPixmap face(label->size());
  if (background == FORM_FACE) {
    face.fill(label->palette().color(QPalette::Window));
    art = KeyedArt(resourceId);
  } else {
    art = DecodePng(ReadArtFile(QString(":/bitmap/%1.png").arg(resourceId))).convertToFormat(QImage::Format_ARGB32);
    face.fill(QColor(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF));
  }
  {
    QPainter painter(&face);
    // A negative coordinate centres the art in that direction: 32 pixels of art in a 100-pixel
    // label start at 34.
    painter.drawImage(x < 0 ? (face.width() - art.width()) / 2 : x, y < 0 ? (face.height() - art.height()) / 2 : y, art);
  }
  // Drops colours set earlier by SetItemColours. The painter's block has closed by now, because a
  // pixmap must not be in use by a painter when it is handed on.
  label->setStyleSheet({});
  label->setPixmap(face);
}

// Renders the label and reads one pixel of it. The 0 for a missing label or a point outside is
// also the value of black.
COLORREF FormDialog::ItemPixel(int id, int x, int y) const {
  auto* label = impl_->Item<QLabel>(id);
  if (!label) return 0;
  const QImage shown = label->grab().toImage();
  if (!shown.valid(x, y)) return 0;
  const QColor c = shown.pixelColor(x, y);
  return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

void FormDialog::SetScrollRange(int id, int lowest, int highest) {
  if (auto* bar = impl_->Item<QScrollBar>(id)) {
    bar->setRange(lowest, highest);
    bar->setPageStep(1);
  }
}

void FormDialog::SetScrollPos(int id, int position) {
  if (auto* bar = impl_->Item<QScrollBar>(id)) {
    // Moving the slider would send actionTriggered, and the dialog would get an OnScroll call for
    // its own change, possibly from within OnScroll.
    const QSignalBlocker quiet(bar);
    bar->setSliderPosition(position);
    bar->setValue(position);
  }
}

int FormDialog::ScrollPos(int id) const {
  auto* bar = impl_->Item<QScrollBar>(id);
  return bar ? bar->value() : 0;
}

// Reports a scroll action as the bar would but leaves the bar alone; moving it is up to OnScroll.
void FormDialog::Scroll(int id, int code, int position) {
  if (impl_->Item<QScrollBar>(id)) OnScroll(id, code, position);
}

void FormDialog::EnableItem(int id, bool enabled) {
  if (auto* control = impl_->Item<QWidget>(id)) control->setEnabled(enabled);
}

bool FormDialog::IsItemEnabled(int id) const {
  auto* control = impl_->Item<QWidget>(id);
  return control && control->isEnabled();
}

void FormDialog::CheckItem(int id, bool checked) {
  if (auto* button = impl_->Item<QAbstractButton>(id)) {
    // Push buttons are not checkable at first and would ignore setChecked. The checked radio
    // button of a group cannot be unchecked this way; check another one instead. No OnCommand
    // follows.
    button->setCheckable(true);
    button->setChecked(checked);
  }
}

bool FormDialog::IsItemChecked(int id) const {
  auto* button = impl_->Item<QAbstractButton>(id);
  return button && button->isChecked();
}

void FormDialog::SetReadOnly(int id, bool readOnly) {
  if (auto* edit = impl_->Item<QLineEdit>(id)) edit->setReadOnly(readOnly);
  if (auto* edit = impl_->Item<QPlainTextEdit>(id)) edit->setReadOnly(readOnly);
  if (auto* spin = impl_->Item<QSpinBox>(id)) spin->setReadOnly(readOnly);
}

void FormDialog::SetTextLimit(int id, int characters) {
  if (auto* edit = impl_->Item<QLineEdit>(id)) edit->setMaxLength(characters);
}

void FormDialog::SetFixedFont(int id, const std::string& family, int pixelHeight) {
  QWidget* control = impl_->Item<QWidget>(id);
  if (!control) return;
  QFont font(QString::fromStdString(family));
  // The hint and the fixed pitch steer Qt to another monospaced font when the family is not
  // installed.
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(pixelHeight);
  control->setFont(font);
}

void FormDialog::SelectItemText(int id) {
  if (auto* edit = impl_->Item<QLineEdit>(id)) edit->selectAll();
}

void FormDialog::MoveCaretToEnd(int id) {
  if (auto* edit = impl_->Item<QLineEdit>(id)) edit->end(false);
}

bool FormDialog::CaretAtEnd(int id) const {
  auto* edit = impl_->Item<QLineEdit>(id);
  return edit && edit->cursorPosition() == edit->text().size();
}

int FormDialog::FirstVisibleLine(int id) const {
  auto* edit = impl_->Item<QPlainTextEdit>(id);
  // The vertical bar of a QPlainTextEdit counts lines, not pixels, and with wrapping off its value
  // is the index of the top line.
  return edit ? edit->verticalScrollBar()->value() : 0;
}

void FormDialog::ScrollToLine(int id, int line) {
  if (auto* edit = impl_->Item<QPlainTextEdit>(id)) edit->verticalScrollBar()->setValue(line);
}

void FormDialog::ClearList(int id) {
  if (auto* list = impl_->Item<QComboBox>(id)) list->clear();
}

void FormDialog::AddListItem(int id, const std::string& text) {
  if (auto* list = impl_->Item<QComboBox>(id)) list->addItem(Text(text));
}

// Index -1 clears the selection.
void FormDialog::SelectListItem(int id, int index) {
  if (auto* list = impl_->Item<QComboBox>(id)) list->setCurrentIndex(index);
}

void FormDialog::Choose(int id, int index) {
  if (!impl_->Item<QComboBox>(id)) return;
  SelectListItem(id, index);
  OnCommand(id, FORM_SELECTION_CHANGED);
}

int FormDialog::ListSelection(int id) const {
  auto* list = impl_->Item<QComboBox>(id);
  return list ? list->currentIndex() : -1;
}

int FormDialog::ListCount(int id) const {
  auto* list = impl_->Item<QComboBox>(id);
  return list ? list->count() : 0;
}

std::string FormDialog::ListItem(int id, int index) const {
  auto* list = impl_->Item<QComboBox>(id);
  return list && index >= 0 && index < list->count() ? Bytes(list->itemText(index)) : std::string();
}

void FormDialog::SetSpinRange(int id, int lowest, int highest) {
  if (auto* spin = impl_->Item<QSpinBox>(id)) spin->setRange(lowest, highest);
}

// Starting a running timer restarts it with the new interval. The QTimer and its connection are
// made once per id, so repeated starts do not multiply OnTimer calls.
void FormDialog::StartTimer(int id, int intervalMs) {
  std::unique_ptr<QTimer>& timer = impl_->timers[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [this, id] { OnTimer(id); });
  }
  timer->start(intervalMs);
}

void FormDialog::StopTimer(int id) {
  auto found = impl_->timers.find(id);
  // Keeps the stopped timer in the map for the next StartTimer.
  if (found != impl_->timers.end() && found->second) found->second->stop();
}

void FormDialog::Click(int id) {
  // A user's click would check the radio button before the signal, so it is checked first for
  // OnCommand to see the new state. Disabled or hidden buttons respond here too.
  if (auto* radio = impl_->Item<QRadioButton>(id)) radio->setChecked(true);
  if (impl_->Item<QAbstractButton>(id)) OnCommand(id, FORM_CLICKED);
}

void FormDialog::Type(int id, const std::string& text) {
  SetItemText(id, text);
  OnCommand(id, FORM_TEXT_CHANGED);
}

Size FormDialog::ClientSize() const {
  const FormWindow* window = impl_->window.data();
  return window ? Size{window->width(), window->height()} : Size{};
}

void FormDialog::ResizeDialog(Size client) {
  if (FormWindow* window = impl_->window.data()) window->resize(client.cx, client.cy);
}

Rect FormDialog::ItemRect(int id) const {
  auto* control = impl_->Item<QWidget>(id);
  if (!control) return {};
  const QRect r = control->geometry();
  // QRect::right() is the last pixel inside, while Rect ends one past it: left 10 and width 20
  // give 30, not 29.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Bitmap FormDialog::Grab() const {
  FormWindow* window = impl_->window.data();
  if (!window) return {};
  // At least 1 x 1, so a window without width or height still gives a bitmap.
  Bitmap out = Bitmap::Colour(std::max(window->width(), 1), std::max(window->height(), 1));
  *ImageOf(out) = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return out;
}

void FormDialog::MoveItem(int id, const Rect& pixels) {
  if (auto* control = impl_->Item<QWidget>(id)) control->setGeometry(pixels.left, pixels.top, pixels.Width(), pixels.Height());
}

// An empty hook brings back the normal modal loop.
void FormDialog::SetModalHookForTesting(ModalHook hook) { Hook() = std::move(hook); }

}  // namespace ui
