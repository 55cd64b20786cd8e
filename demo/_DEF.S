// Global macros of the sample title: one "#NAME<tab>VALUE" a line from the second line on.
