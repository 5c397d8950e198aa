// First, so its key listeners run ahead of every other one.
import "./pin-lock/key-guard";
import { startWindow } from "./start/entry";

void startWindow();
