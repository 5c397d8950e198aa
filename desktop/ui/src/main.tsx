import { startWindow } from "./start/entry";

void startWindow();
