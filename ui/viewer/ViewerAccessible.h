#pragma once
// The storyboard viewer as assistive technology sees it: a window (a frame, in AT-SPI's
// words) named by its title. A plain widget made a window would otherwise read as a filler.
namespace korvane {

// Installs the description once; installing it again changes nothing.
void DescribeViewerToAssistiveTechnology();

}  // namespace korvane
