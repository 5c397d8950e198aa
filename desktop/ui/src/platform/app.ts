// The application's identity as the native side reports it.
import { invoke } from "./ipc";

export function getName(): Promise<string> {
  return invoke<string>("app:name");
}

export function getVersion(): Promise<string> {
  return invoke<string>("app:version");
}

export function getIdentifier(): Promise<string> {
  return invoke<string>("app:identifier");
}
