// The game library's anchor: every other game source joins it from its folder.
