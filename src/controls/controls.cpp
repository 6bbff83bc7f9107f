// The drawn list, pill button and date controls.
