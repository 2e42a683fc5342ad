// The parameter document the pages edit. The application owns it and hands it over once at
// start-up, before the main window creates its pages; until then pages show and edit nothing.
#pragma once

class CAudioData;

void SetPagesDocument(CAudioData* doc);
CAudioData* GetPagesDocument();
