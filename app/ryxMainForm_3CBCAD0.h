#pragma once
// TClassMainForm_3CBCAD0: the program's one window, "GDIPCalendar v.0 test". It creates the
// main form, seven calendars in their styles, the edit box, the "Cal" button and the clock, in a
// fixed order, sets each one's properties and initialises it at once, then links every
// calendar's date text into the edit box and the button to the drop-down calendar.
//
// The schema owns its twelve objects and frees them in the reverse order of their creation.

#include "calendar/ryxGDIPCalendar.h"
#include "clock/ryxGDIPClock.h"
#include "elements/ryxButton.h"
#include "elements/ryxEdit.h"
#include "elements/ryxMainForm.h"
#include "platform/FontData.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// The object without properties, links or behaviour that the window also holds.
class TPlainObject {
public:
    virtual ~TPlainObject() = default;
};

// The fonts the window's first frame draws its calendars' days with, for the program to make
// ready while it opens its display.
std::vector<platform::TextFace> SchemaTextFaces();

class TClassMainForm_3CBCAD0 {
public:
    TClassMainForm_3CBCAD0();
    ~TClassMainForm_3CBCAD0();
    TClassMainForm_3CBCAD0(const TClassMainForm_3CBCAD0&) = delete;
    TClassMainForm_3CBCAD0& operator=(const TClassMainForm_3CBCAD0&) = delete;

    // In the order of creation.
    std::unique_ptr<TRyxMainForm> MainForm;
    std::unique_ptr<TRyxGDIPCalendar> Calendar1;
    std::unique_ptr<TRyxGDIPCalendar> Calendar2;
    std::unique_ptr<TRyxGDIPCalendar> Calendar3; // the drop-down under the edit box
    std::unique_ptr<TRyxEdit> Edit;
    std::unique_ptr<TRyxButton> CalButton;
    std::unique_ptr<TPlainObject> PlainObject;
    std::unique_ptr<TRyxGDIPCalendar> Calendar4;
    std::unique_ptr<TRyxGDIPClock> Clock;
    std::unique_ptr<TRyxGDIPCalendar> Calendar5;
    std::unique_ptr<TRyxGDIPCalendar> Calendar6;
    std::unique_ptr<TRyxGDIPCalendar> Calendar7;

private:
    void CreateMainForm();
    void CreateCalendar(std::unique_ptr<TRyxGDIPCalendar>& field, int column, std::string_view name);
    void CreateEdit();
    void CreateCalButton();
    void CreateClock();
    void FillLinks();
    void DetachManagers();
};

// Told as each of the schema's twelve objects is made (after its Init) and as it is freed, by
// its field name; tests read the order from it.
using TSchemaObserver = std::function<void(std::string_view field, bool made)>;
void SetSchemaObserver(TSchemaObserver observer);

// The schema that is building or running, or null.
TClassMainForm_3CBCAD0* CurrentSchema();
void SetCurrentSchema(TClassMainForm_3CBCAD0* schema);

// The module's end: forgets the current schema and the observer.
void FinalizeSchemaModule();
